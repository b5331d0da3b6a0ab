#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. With --fuzz, also what
# the fuzz build needs: clang, its runtime libraries (libFuzzer, the sanitizers) and
# llvm-symbolizer, which puts files and lines in their reports; with --ccache, the compiler
# cache (CI); with --profile, valgrind (tools/profile_match.py); with --web, what the browser
# build and its tests need: emscripten, the tools that build the libraries from Debian's source
# packages, Chromium and node (see docs/web.md), and a deb-src twin of every Debian entry in the
# apt sources, so that `apt-get source` finds them.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libglm-dev libbullet-dev
          libsdl2-dev libepoxy-dev nlohmann-json3-dev libcli11-dev libsodium-dev libstb-dev fonts-dejavu-core
          xvfb xauth libgl1-mesa-dri libgles2)
web=0
for option in "$@"; do
    case "$option" in
        --fuzz) packages+=(clang libclang-rt-dev llvm) ;;
        --ccache) packages+=(ccache) ;;
        --profile) packages+=(valgrind) ;;
        --web)
            packages+=(emscripten dpkg-dev autoconf automake libtool make chromium nodejs)
            # npm comes with some builds of nodejs; Debian's own is a package of its own.
            command -v npm >/dev/null || packages+=(npm)
            web=1
            ;;
        *)
            echo "usage: tools/setup.sh [--fuzz] [--ccache] [--profile] [--web]" >&2
            exit 2
            ;;
    esac
done
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=0
# The browser build takes Bullet, SDL2 and libsodium from Debian's source packages: every
# "deb" entry of the sources gets its "deb-src" twin (deb822 files and one-line lists alike).
if [ "$web" -eq 1 ]; then
    changed=0
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        if grep -qE '^Types:[[:space:]]*deb[[:space:]]*$' "$file"; then
            "${sudo_cmd[@]}" sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$file"
            changed=1
        fi
    done
    twins=/etc/apt/sources.list.d/stillfire-deb-src.list
    if [ -f /etc/apt/sources.list ] && [ ! -f "$twins" ] &&
        grep -qE '^deb[[:space:]]' /etc/apt/sources.list &&
        ! grep -qE '^deb-src[[:space:]]' /etc/apt/sources.list; then
        sed -n -E 's/^deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list |
            "${sudo_cmd[@]}" tee "$twins" >/dev/null
        changed=1
    fi
    if [ "$changed" -eq 1 ] || ! compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null; then
        "${sudo_cmd[@]}" apt-get update -qq
        updated=1
    fi
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
[ "$updated" -eq 1 ] || "${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
