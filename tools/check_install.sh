#!/usr/bin/env bash
# Builds the game, installs it under a prefix, moves the build folder out of the source tree, and
# plays a headless match with the built and with the installed copy from a working folder that
# holds no content: each must find its content by itself (the installed one after the build
# folder is gone and the prefix has moved). Then checks the one-line errors for a content folder
# that is not there. Configured like the release preset and built in a folder beside its, so a
# compiler cache serves the objects the release build made, also one that hashes paths relative
# to the build folder (CCACHE_BASEDIR, .ci/run).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
mkdir -p "$src/build"
built=$(mktemp -d "$src/build/check-install.XXXXXX")
trap 'rm -rf "$work" "$built"' EXIT
unset STILLFIRE_DATA

fail() {
    echo "check_install: $*" >&2
    exit 1
}

# Plays stage 1 headless with the executable given from the folder without content.
play() {
    (cd "$work/elsewhere" && "$src/tools/expect_result.sh" "$1" --headless --stage 1 --seed 1)
}

# Runs the executable given with the arguments after it and expects exit status 4 and one line
# on standard error that contains every word in $expect.
no_content() {
    local exe=$1 status=0 err
    shift
    err=$(cd "$work/elsewhere" && timeout 60 "$exe" "$@" </dev/null 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 4 ] || fail "$exe $*: exit status $status, expected 4 ($err)"
    [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$exe $*: more than one line: $err"
    for word in $expect; do
        grep -qF -- "$word" <<<"$err" || fail "$exe $*: '$word' missing from: $err"
    done
    echo "$exe $*: $err"
}

mkdir -p "$work/elsewhere"
cmake -S "$src" -B "$built" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTILLFIRE_TESTS=OFF \
    -DSTILLFIRE_BENCH=OFF >/dev/null
cmake --build "$built" --target stillfire
cmake --install "$built" --prefix "$work/prefix" >/dev/null
[ -x "$work/prefix/bin/stillfire" ] || fail "no bin/stillfire under the prefix"
[ -f "$work/prefix/share/stillfire/data/GameDifficultyDatas/Stage1.json" ] ||
    fail "no content under share/stillfire/data"

mv "$built" "$work/build"
play "$work/build/src/stillfire"
rm -rf "$work/build"
mv "$work/prefix" "$work/moved"
play "$work/moved/bin/stillfire"

expect="--data $work/missing" no_content "$work/moved/bin/stillfire" --headless --stage 1 \
    --data "$work/missing"
STILLFIRE_DATA=$work/missing expect="STILLFIRE_DATA" \
    no_content "$work/moved/bin/stillfire" --headless --stage 1
mkdir "$work/alone"
cp "$work/moved/bin/stillfire" "$work/alone/"
expect="--data STILLFIRE_DATA" no_content "$work/alone/stillfire" --headless --stage 1
echo "built and installed outside the source tree: both copies found their content"
