#!/usr/bin/env bash
# The game in a browser: sets up (Debian's emscripten, Chromium, node; the libraries built from
# Debian's source packages, tools/web_deps.sh), builds the `web` preset into build/web and
# serves the site (build/web/site) on 127.0.0.1, printing its address.
#   tools/web.sh [--port N]       build and serve (port 8500 by default; Ctrl-C stops)
#   tools/web.sh --build-only     build the site and stop
# See docs/web.md.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8500
serve=1
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) serve=0 ;;
        --port)
            [ $# -ge 2 ] || { echo "tools/web.sh: --port needs a number" >&2; exit 2; }
            port="$2"
            shift
            ;;
        --port=*) port="${1#--port=}" ;;
        -h | --help)
            sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "usage: tools/web.sh [--build-only] [--port N]" >&2
            exit 2
            ;;
    esac
    shift
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "tools/web.sh: --port must be 1 to 65535, not '$port'" >&2
    exit 2
fi

STILLFIRE_WEB_DEPS=$(tools/web_deps.sh)
export STILLFIRE_WEB_DEPS
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cmake --preset web -DSTILLFIRE_WEB_DEPS="$STILLFIRE_WEB_DEPS" >/dev/null
cmake --build --preset web
echo "web: the site is in build/web/site"
[ "$serve" -eq 1 ] || exit 0
exec node tools/web_serve.mjs build/web/site "$port"
