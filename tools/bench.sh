#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bench
# The physics benchmarks find the layer table through it from any folder.
export STILLFIRE_DATA="$PWD/data"
exec build/release/bench/bench "$@"
