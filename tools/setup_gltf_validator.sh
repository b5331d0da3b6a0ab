#!/usr/bin/env bash
# Installs the Khronos glTF validator that tools/check_models.sh runs: Node.js and npm from
# Debian when missing, then the validator at the version pinned in tools/gltf/package-lock.json
# into tools/gltf/node_modules (never globally).
set -euo pipefail
cd "$(dirname "$0")/gltf"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nodejs npm </dev/null
fi
# The lock file names what is wanted; install again only when what is there differs.
if ! cmp -s package-lock.json node_modules/.package-lock.json 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error
fi
