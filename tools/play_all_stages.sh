#!/usr/bin/env bash
# Plays every shipped stage once headless with the release binary (the bot at the controls) and
# fails when a match ends in an error rather than won (0) or lost (1).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/stillfire}
count=$(ls data/GameDifficultyDatas/Stage*.json | wc -l)
for stage in $(seq 1 "$count"); do
    status=0
    result=$("$exe" --headless --stage "$stage" --seed "$stage" 2>/dev/null | sed -n '/^\[[ 0-9.]*\] \(won\|lost\) /p') || status=$?
    if [ "$status" -gt 1 ]; then
        echo "stage $stage: error (exit status $status)"
        exit 1
    fi
    echo "stage $stage: ${result#*] }"
done
echo "all $count stages played to a result"
