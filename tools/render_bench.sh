#!/usr/bin/env bash
# Builds the optimised render benchmark and runs it (under Xvfb when there is no display).
# Extra arguments go to the benchmark (--stage N, --size WxH, --seconds S, --gles, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target render_bench
export STILLFIRE_DATA="$PWD/data"
if [ -n "${DISPLAY:-}" ]; then
    exec build/release/bench/render_bench "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/render_bench "$@"
