#!/usr/bin/env bash
# Checks on every shipped stage that a match depends on its seed alone: six matches simulated on
# 1, 4 and 8 threads end with the same results and state hashes, and, given a second build
# (the sanitized debug one), a match recorded by the first replays to the same end in it.
# The stages are checked beside each other, as many at once as there are cores.
# Usage: tools/check_determinism.sh [EXECUTABLE [OTHER_BUILD]]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/stillfire}
other=${2:-}
count=$(ls data/GameDifficultyDatas/Stage*.json | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One stage in a folder of its own; its report on standard output.
check_stage() {
    local stage=$1 work="$dir/$1" threads
    mkdir -p "$work"
    for threads in 1 4 8; do
        "$exe" --simulate --stage "$stage" --matches 6 --seed $((stage * 100)) \
            --threads "$threads" --list 2>&1 | grep '^match ' >"$work/threads-$threads.txt" || true
    done
    if [ ! -s "$work/threads-1.txt" ]; then
        echo "stage $stage: the simulation listed no match"
        return 1
    fi
    for threads in 4 8; do
        if ! cmp -s "$work/threads-1.txt" "$work/threads-$threads.txt"; then
            echo "stage $stage: the matches on $threads threads differ from those on one"
            diff "$work/threads-1.txt" "$work/threads-$threads.txt" || true
            return 1
        fi
    done
    if [ -n "$other" ]; then
        local recorded=0 replayed=0
        "$exe" --headless --stage "$stage" --seed "$stage" --record "$work/match.sfr" \
            >"$work/recorded.txt" 2>&1 || recorded=$?
        "$other" --headless --replay "$work/match.sfr" >"$work/replayed.txt" 2>&1 || replayed=$?
        if [ "$recorded" -gt 1 ] || [ "$replayed" -ne "$recorded" ] ||
            ! cmp -s "$work/recorded.txt" "$work/replayed.txt"; then
            echo "stage $stage: $other replays the match to another end (exit $replayed," \
                "recorded $recorded)"
            diff "$work/recorded.txt" "$work/replayed.txt" || true
            return 1
        fi
        echo "stage $stage: the same on 1, 4 and 8 threads and in both builds"
    else
        echo "stage $stage: the same on 1, 4 and 8 threads"
    fi
}

report_stage() {
    check_stage "$1" >"$dir/$1.txt"
}
source tools/job_pool.sh
for stage in $(seq 1 "$count"); do
    pool_run report_stage "$stage"
done
status=0
pool_wait || status=1
for stage in $(seq 1 "$count"); do
    cat "$dir/$stage.txt"
done
[ "$status" -eq 0 ] || exit 1
echo "all $count stages play alike on any thread count${other:+ and in both builds}"
