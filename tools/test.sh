#!/usr/bin/env bash
# Sets up, builds the sanitized debug build and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
# As many tests at once as there are cores, unless the arguments say otherwise.
ctest --preset debug --parallel "$(nproc)" "$@"
