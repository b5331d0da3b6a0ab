#!/usr/bin/env bash
# Sets up, builds the optimised game and plays it. Extra arguments go to the game, which runs in
# the folder this was called from (so a relative --data path means what it says).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(
    cd "$root"
    tools/setup.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target stillfire
)
exec "$root/build/release/src/stillfire" "$@"
