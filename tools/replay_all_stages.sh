#!/usr/bin/env bash
# Records every shipped stage headless with a few seeds (the bot at the controls), replays each
# recording and fails unless the replay prints the same phase lines, result and state hash and
# ends with the same exit status. REPLAYER (by default EXECUTABLE itself) plays the recordings
# back: another build of the game (the sanitized debug one) shows that both builds play alike.
# The stages are played beside each other, as many at once as there are cores.
# Usage: tools/replay_all_stages.sh [EXECUTABLE [REPLAYER]]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/stillfire}
replayer=${2:-$exe}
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
        "$replayer" --headless --replay "$work/match.sfr" >"$work/replayed.txt" 2>&1 ||
            replayed=$?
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

source tools/job_pool.sh
pool_for_each replay_stage "$count"  # fails the script when a stage failed
echo "all $count stages replayed to the recorded results and state hashes"
