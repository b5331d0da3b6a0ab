#!/usr/bin/env bash
# Checks every committed model: the Khronos glTF validator must find no error in any .glb
# under data/Models/, and tools/check_models.py the game's own rules (names, skeletons,
# budgets, clip lengths). Needs no Blender.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup_gltf_validator.sh
mapfile -t files < <(find data/Models -name '*.glb' | LC_ALL=C sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "check_models: no .glb under data/Models" >&2
    exit 1
fi
if ! report=$(node tools/gltf/validate.js "${files[@]}"); then
    echo "$report" | grep -v ": 0 errors, 0 warnings$" >&2
    echo "check_models: the glTF validator found errors" >&2
    exit 1
fi
echo "$report" | grep -v ": 0 errors, 0 warnings$" || true
echo "check_models: ${#files[@]} files valid glTF"
python3 tools/check_models.py
