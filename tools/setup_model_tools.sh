#!/usr/bin/env bash
# Installs what tools/make_models.sh needs to build the models: Blender, the Python of Debian
# that it runs on, and NumPy, which Blender's glTF exporter imports; Xvfb for the preview
# renders. The game and CI never need them: the .glb files are committed.
set -euo pipefail
packages=(blender python3-numpy xvfb xauth)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
