#!/usr/bin/env bash
# The browser build's tests (web/test/web_test.mjs): the site of build/web/site served on
# 127.0.0.1, Debian's Chromium headless with WebGL 2 through SwiftShader in a phone's viewport
# (390 x 844 CSS pixels at 3 device pixels), driven over the DevTools protocol by
# puppeteer-core (installed into web/test from its lock file; it downloads no browser), with
# real touch events. Builds the site first when it is missing. Pictures of the screens go to
# $STILLFIRE_WEB_PICTURES (build/web/test-pictures).
#   tools/web_test.sh [TEST...]     journey, twoFingers (all by default)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --web
[ -f build/web/site/index.html ] || tools/web.sh --build-only
if [ ! -d web/test/node_modules/puppeteer-core ] ||
    [ web/test/package-lock.json -nt web/test/node_modules/.package-lock.json ]; then
    # No browser download, whatever the package would like.
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix web/test --no-audit --no-fund --loglevel=error
fi
export STILLFIRE_WEB_PICTURES="${STILLFIRE_WEB_PICTURES:-build/web/test-pictures}"
exec node web/test/web_test.mjs build/web/site "$@"
