#!/usr/bin/env bash
# Renders the pictures to judge the models by (tools/models/preview.py) into a folder, default
# build/model-previews: the fifteen runners from the front and from behind, at about the size
# a phone shows them and larger; frames of the key runner clips; the dragon's clips from the
# front; the props, the stand and the reward box. Without a display it starts Xvfb on display
# STILLFIRE_DISPLAY_BASE + 1 (default :1) for the time it runs.
#   tools/preview_models.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/model-previews}
mkdir -p "$out"
tools/setup_model_tools.sh
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=":$(( ${STILLFIRE_DISPLAY_BASE:-0} + 1 ))"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    sleep 1
fi
render() {  # OUT SIZE COLUMNS CELL... (camera settings in the environment)
    blender -b --factory-startup -noaudio -t 4 --python-exit-code 1 \
        --python tools/models/preview.py -- "$@" >/dev/null 2>&1 ||
        { echo "preview_models: $1 failed" >&2; exit 1; }
    echo "$1"
}
R=data/Models/Runners
sheet=()
for t in 1 2 3; do
    for k in Common Thrower Tank Runner Swordman; do sheet+=("$R/$k$t.glb:idle:0.5"); done
done
PREVIEW_SPACING=1.25 PREVIEW_PITCH=8 PREVIEW_FLOOR=0.5 render "$out/runners-phone.png" 540x560 5 "${sheet[@]}"
PREVIEW_PITCH=8 render "$out/runners.png" 1500x1350 5 "${sheet[@]}"
PREVIEW_TURN=180 PREVIEW_SPACING=1.4 PREVIEW_PITCH=20 PREVIEW_FLOOR=0.5 \
    render "$out/runners-back.png" 1500x1350 5 "${sheet[@]}"

cells=()
for t in 0 0.1 0.2 0.3 0.4 0.5; do cells+=("$R/Runner2.glb:run:$t"); done
for t in 0.1 0.25 0.4 0.7 1.0 1.2; do cells+=("$R/Common2.glb:fall:$t"); done
for t in 0.1 0.3 0.5 0.7 0.85 1.0; do cells+=("$R/Common2.glb:standup:$t"); done
for t in 0.1 0.3 0.6 0.9 1.2 1.6; do cells+=("$R/Common1.glb:burn:$t"); done
for c in death1:1.5 death2:1.5 death3:1.8 dancing1:0.4 dancing2:0.3 dancing3:0.5; do
    cells+=("$R/Common3.glb:$c")
done
PREVIEW_SPACING=1.9 PREVIEW_TURN=-35 PREVIEW_PITCH=12 render "$out/runner-clips.png" 1500x1600 6 "${cells[@]}"
cells=()
for t in 0.1 0.2 0.35 0.5; do cells+=("$R/Common1.glb:attack:$t"); done
for t in 0.2 0.37 0.5; do cells+=("$R/Thrower1.glb:throw:$t"); done
for t in 0.1 0.3; do cells+=("$R/Tank2.glb:block:$t"); done
for t in 0.17 0.4 0.6; do cells+=("$R/Swordman3.glb:slide:$t"); done
for t in 0.3 0.9 1.47 1.7; do cells+=("$R/Runner3.glb:landing:$t"); done
for t in 0.1 0.3; do cells+=("$R/Runner1.glb:sprint:$t"); done
PREVIEW_SPACING=1.9 PREVIEW_TURN=-35 PREVIEW_PITCH=12 render "$out/skill-clips.png" 1500x1070 6 "${cells[@]}"

cells=()
for c in FlyIdle:0 FlyIdle:1.0 FlyFireBreathAttack-Start:1.0 FlyFireBreathAttack-Middle:0.25 \
         Look:0.4 Roar:0.45; do
    cells+=("data/Models/Dragon.glb:$c")
done
PREVIEW_FLOOR=0.01 PREVIEW_SPACING=13 PREVIEW_TARGET_Z=0 PREVIEW_PITCH=-8 \
    render "$out/dragon.png" 1500x700 3 "${cells[@]}"
PREVIEW_SPACING=3.6 PREVIEW_TARGET_Z=1.0 PREVIEW_TURN=-30 PREVIEW_PITCH=18 PREVIEW_FLOOR=1.6 \
    render "$out/props.png" 1600x500 7 data/Models/Props/Crate.glb data/Models/Props/Pillar.glb \
    data/Models/Props/Rock.glb data/Models/Props/Fence.glb data/Models/Props/Flag.glb \
    data/Models/Lobby/Stand.glb data/Models/RewardBox.glb:open:0.5
PREVIEW_EXTENT=24 PREVIEW_TARGET_Z=3 PREVIEW_TURN=-15 PREVIEW_PITCH=10 PREVIEW_FLOOR=0.01 \
    render "$out/arch.png" 900x400 1 data/Models/Props/Arch.glb
