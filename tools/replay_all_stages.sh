#!/usr/bin/env bash
# Records every shipped stage headless with a few seeds (the bot at the controls), replays each
# recording and fails unless the replay prints the same phase lines, result and state hash and
# ends with the same exit status. Usage: tools/replay_all_stages.sh [EXECUTABLE]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/stillfire}
count=$(ls data/GameDifficultyDatas/Stage*.json | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for stage in $(seq 1 "$count"); do
    for seed in "$stage" $((stage + 100)) $((stage + 200)); do
        recorded=0
        replayed=0
        "$exe" --headless --stage "$stage" --seed "$seed" --record "$dir/match.sfr" \
            >"$dir/recorded.txt" 2>&1 || recorded=$?
        "$exe" --headless --replay "$dir/match.sfr" >"$dir/replayed.txt" 2>&1 || replayed=$?
        if [ "$recorded" -gt 1 ] || [ "$replayed" -ne "$recorded" ] ||
            ! cmp -s "$dir/recorded.txt" "$dir/replayed.txt"; then
            echo "stage $stage seed $seed: the replay (exit $replayed) differs from the" \
                "recorded match (exit $recorded)"
            diff "$dir/recorded.txt" "$dir/replayed.txt" || true
            exit 1
        fi
    done
    echo "stage $stage: seeds $stage, $((stage + 100)) and $((stage + 200)) replayed exactly"
done
echo "all $count stages replayed to the recorded results and state hashes"
