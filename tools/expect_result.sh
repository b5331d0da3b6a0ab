#!/usr/bin/env bash
# Runs a command that plays one match (the game, or a script that ends by running it) with no
# standard input and a time bound, and passes when it ends with the match's result: exit status
# 0 (won) or 1 (lost) and the result line in its output. Any other status, a crash or a hang
# fails, with the end of the output. Usage: tools/expect_result.sh COMMAND [ARGUMENT...]
set -uo pipefail
limit=300
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
timeout -k 10 "$limit" "$@" </dev/null >"$log" 2>&1 || status=$?
result=$(grep -E '\] (won|lost) ' "$log" | tail -n 1)
if [ "$status" -gt 1 ] || [ -z "$result" ]; then
    tail -n 20 "$log" >&2
    echo "$*: exit status $status, ${result:-no match result}" >&2
    exit 1
fi
echo "$*: ${result#*] }"
