#!/usr/bin/env bash
# Sets up, builds the optimised game and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target stillfire
exec build/release/stillfire "$@"
