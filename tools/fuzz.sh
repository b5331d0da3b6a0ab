#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time.
#
#   tools/fuzz.sh [seconds]   # seconds per target, default 30
#
# Seeds: fuzz/corpus/<Name>/ when there is one, fuzz/regressions/<Name>/, and for the content
# target every JSON file of data/. Inputs that find new paths are kept in build/fuzz/corpus/.
# A crash, hang or leak fails the run with the input saved under build/fuzz/crashes/<Name>/:
# copy it into fuzz/regressions/<Name>/ and fix the fault; the debug build's test
# fuzz_regressions_<Name> replays it from then on. As many targets run at once as there are
# cores, each writing to build/fuzz/logs/<Name>.txt (shown when it fails).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]{0,5}$ ]]; then
    echo "usage: tools/fuzz.sh [seconds per target, 1 to 999999]" >&2
    exit 2
fi
tools/setup.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
export STILLFIRE_DATA="$PWD/data"

mkdir -p build/fuzz/logs

# Seeds one target and runs it; its output goes to its log.
fuzz_one() {
    local target=$1 name="${1##*/fuzz_}"
    local work="build/fuzz/corpus/$name" seeds="build/fuzz/seeds/$name"
    local crashes="build/fuzz/crashes/$name" log="build/fuzz/logs/$name.txt"
    rm -rf "$seeds"
    mkdir -p "$work" "$seeds" "$crashes" "fuzz/regressions/$name"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$seeds/"
    if [ "$name" = Content ]; then
        # The shipped content, one file per seed (Scenes/Course1.json -> Scenes_Course1.json).
        while IFS= read -r file; do
            relative="${file#data/}"
            cp "$file" "$seeds/${relative//\//_}"
        done < <(find data -name '*.json' | sort)
    fi
    # The replay reader gets inputs far beyond its seeds, so that it meets frame counts and
    # lengths near its limits, and no single allocation of it may pass 512 MB.
    local extra=()
    [ "$name" = ReplayFile ] && extra=(-max_len=8388608 -malloc_limit_mb=512)
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
        -artifact_prefix="$crashes/" -print_final_stats=1 \
        "$work" "$seeds" "fuzz/regressions/$name" >"$log" 2>&1; then
        echo "fuzz: $name ran $seconds s: $(grep -m1 '^stat::number_of_executed_units' "$log" |
            sed 's/.*: *//') inputs"
    else
        tail -n 40 "$log" >&2
        echo "fuzz: $name failed; the input is in $crashes/, the output in $log" >&2
        return 1
    fi
}

targets=(build/fuzz/fuzz/fuzz_*)
echo "fuzz: ${#targets[@]} targets for $seconds s each"
source tools/job_pool.sh
for target in "${targets[@]}"; do
    pool_run fuzz_one "$target"
done
pool_wait
