#!/usr/bin/env bash
# Records every shipped stage headless with a few seeds (the bot at the controls), replays each
# recording and fails unless the replay prints the same phase lines, result and state hash and
# ends with the same exit status. The stages are played beside each other, as many at once as
# there are cores. Usage: tools/replay_all_stages.sh [EXECUTABLE]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/stillfire}
count=$(ls data/GameDifficultyDatas/Stage*.json | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Records and replays one stage's seeds in a folder of its own; its report on standard output.
replay_stage() {
    local stage=$1 work="$dir/$1"
    mkdir -p "$work"
    for seed in "$stage" $((stage + 100)) $((stage + 200)); do
        local recorded=0 replayed=0
        "$exe" --headless --stage "$stage" --seed "$seed" --record "$work/match.sfr" \
            >"$work/recorded.txt" 2>&1 || recorded=$?
        "$exe" --headless --replay "$work/match.sfr" >"$work/replayed.txt" 2>&1 || replayed=$?
        if [ "$recorded" -gt 1 ] || [ "$replayed" -ne "$recorded" ] ||
            ! cmp -s "$work/recorded.txt" "$work/replayed.txt"; then
            echo "stage $stage seed $seed: the replay (exit $replayed) differs from the" \
                "recorded match (exit $recorded)"
            diff "$work/recorded.txt" "$work/replayed.txt" || true
            return 1
        fi
    done
    echo "stage $stage: seeds $stage, $((stage + 100)) and $((stage + 200)) replayed exactly"
}

# Each stage's report goes to a file of its own, shown in order once all have ended.
report_stage() {
    replay_stage "$1" >"$dir/$1.txt"
}
source tools/job_pool.sh
for stage in $(seq 1 "$count"); do
    pool_run report_stage "$stage"
done
status=0
pool_wait || status=1
# The reports in the order of the stages.
for stage in $(seq 1 "$count"); do
    cat "$dir/$stage.txt"
done
[ "$status" -eq 0 ] || exit 1
echo "all $count stages replayed to the recorded results and state hashes"
