#!/usr/bin/env bash
# The browser build against the desktop's, in one run: stage 20 bot-played at 720x1280 in fixed
# steps of 1/60 s, uncapped, first natively through OpenGL ES 3.0 under llvmpipe
# (tools/render_bench.sh --gles; batched, the game's own way), then in headless Chromium through
# WebGL 2 under SwiftShader (web/test/web_bench.mjs); both rasterise on the processor. Prints
# each one's median frame and their ratio, and the browser build's heap allocations per match
# frame, peak WebAssembly memory, time to the title and the site's size gzipped. Not run by CI.
#   tools/web_bench.sh [--stage N] [--size WxH] [--seconds S]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web.sh --build-only >/dev/null
[ -d web/test/node_modules/puppeteer-core ] ||
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix web/test --no-audit --no-fund --loglevel=error
native=$(tools/render_bench.sh --gles "$@")
echo "$native"
echo
web=$(node web/test/web_bench.mjs build/web/site "$@")
echo "$web" | grep -v '^web median frame:'
native_ms=$(echo "$native" | awk '$1 == "batched" { print $2; exit }')
web_ms=$(echo "$web" | sed -n 's/^web median frame: //p')
awk -v w="$web_ms" -v n="$native_ms" 'BEGIN {
    printf "\nmedian frame: browser %.2f ms, desktop %.2f ms: %.2f times the desktop'"'"'s\n", w, n, w / n }'
