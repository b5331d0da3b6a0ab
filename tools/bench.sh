#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bench
exec build/release/bench/bench "$@"
