#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. With --fuzz, also what
# the fuzz build needs: clang, its runtime libraries (libFuzzer, the sanitizers) and
# llvm-symbolizer, which puts files and lines in their reports; with --ccache, the compiler
# cache (CI); with --profile, valgrind (tools/profile_match.py).
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libglm-dev libbullet-dev
          libsdl2-dev libepoxy-dev nlohmann-json3-dev libcli11-dev libsodium-dev libstb-dev fonts-dejavu-core
          xvfb xauth libgl1-mesa-dri libgles2)
for option in "$@"; do
    case "$option" in
        --fuzz) packages+=(clang libclang-rt-dev llvm) ;;
        --ccache) packages+=(ccache) ;;
        --profile) packages+=(valgrind) ;;
        *)
            echo "usage: tools/setup.sh [--fuzz] [--ccache] [--profile]" >&2
            exit 2
            ;;
    esac
done
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
