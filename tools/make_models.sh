#!/usr/bin/env bash
# Rebuilds every model of data/Models/ from its Blender script in tools/models/ (Blender in
# background mode; tools/setup_model_tools.sh installs it) and checks the results with the
# glTF validator and the game's own rules (tools/check_models.sh). The same scripts give the
# same bytes, so a rebuild that changes nothing shows no diff.
#   tools/make_models.sh            # everything
#   tools/make_models.sh runners    # one script: runners, dragon or props
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup_model_tools.sh
# The same bytes on every run: the exporter sums some normals in an order that follows Python's
# string hashing (so the hash is fixed here) and Blender's threads (so it runs on one, -t 1);
# either changes the last bits of the floats.
export PYTHONHASHSEED=0
scripts=("$@")
[ ${#scripts[@]} -eq 0 ] && scripts=(runners dragon props)
for s in "${scripts[@]}"; do
    [ -f "tools/models/$s.py" ] || { echo "make_models: no script tools/models/$s.py" >&2; exit 2; }
    echo "make_models: $s"
    # Blender reports a failed script on its output but exits 0: look for the traceback.
    log=$(blender -b --factory-startup -noaudio -t 1 --python-exit-code 1 --python "tools/models/$s.py" 2>&1) || {
        echo "$log" >&2
        exit 1
    }
    echo "$log" | grep -E "triangles|wrote" || true
done
tools/check_models.sh
