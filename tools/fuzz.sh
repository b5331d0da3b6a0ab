#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for a bounded time.
#     tools/fuzz.sh [SECONDS]     (default 30 s a target)
# Each target starts from its seed corpus and regression inputs; new corpus entries stay in
# build/fuzz/corpus/. A crash, a leak or a hang fails the run and leaves the input in
# build/fuzz/artifacts/: add it to fuzz/regressions/<Name>/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
tools/setup.sh
cmake --preset fuzz >/dev/null
targets=()
for source in fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
cmake --build --preset fuzz -j "${FUZZ_JOBS:-6}" --target "${targets[@]}"
for target in "${targets[@]}"; do
    name="${target%Fuzz}"
    corpus="build/fuzz/corpus/$name"
    artifacts="build/fuzz/artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    echo "fuzzing $name for $seconds s"
    "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$corpus" "fuzz/corpus/$name" "fuzz/regressions/$name" 2>&1 | tail -n 12
done
