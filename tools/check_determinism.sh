#!/usr/bin/env bash
# Checks on every shipped stage that its matches depend on their seeds alone, not on the thread
# that plays them: six matches simulated on 1, 4 and 8 threads end with the same results and
# state hashes. (That the debug and release builds play alike: tools/replay_all_stages.sh with
# the other build as the replayer.) The stages are checked beside each other, as many at once as
# there are cores. Usage: tools/check_determinism.sh [EXECUTABLE]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/stillfire}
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
    echo "stage $stage: six matches alike on 1, 4 and 8 threads"
}

source tools/job_pool.sh
pool_for_each check_stage "$count"  # fails the script when a stage failed
echo "all $count stages play alike on any thread count"
