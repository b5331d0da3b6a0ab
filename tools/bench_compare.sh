#!/usr/bin/env bash
# Compares the benchmarks of the working tree with those of a reference commit, in one run.
#
#   tools/bench_compare.sh REF [FILTER]
#
# Builds REF (any commit name) in a git worktree of its own under build/bench-ref/ and the
# working tree, both optimised (the release preset, through the compiler cache), then runs the
# benchmarks FILTER picks (a Google Benchmark regular expression; all of them by default) in
# turns, reference and working tree one after the other, and a whole headless match of stage 20
# (seed 1) each turn. It prints each figure of each benchmark with its median over the turns for
# both, and the ratio new/reference: the median of the turns' ratios, with the lowest and the
# highest. Times below 1 and rates above 1 mean the working tree is faster.
#
# BENCH_TURNS (default 5) sets the number of turns, BENCH_MIN_TIME (seconds, default 1) how long
# each benchmark runs in a turn, BENCH_CPU pins every run to that processor (taskset) and
# BENCH_HEADLESS=0 leaves the headless match out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: tools/bench_compare.sh REF [FILTER]" >&2
    exit 2
fi
ref_name=$1
filter=${2:-.}
turns=${BENCH_TURNS:-5}
min_time=${BENCH_MIN_TIME:-1}
ref=$(git rev-parse --verify --quiet "$ref_name^{commit}") || {
    echo "bench_compare: no commit '$ref_name'" >&2
    exit 2
}

tools/setup.sh --ccache
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

# The reference in a worktree of its own, kept for the next comparison with it.
root=$PWD
ref_tree=$root/build/bench-ref/${ref:0:12}
if [ ! -e "$ref_tree/.git" ]; then
    git worktree prune
    mkdir -p "$root/build/bench-ref"
    git worktree add --detach --quiet "$ref_tree" "$ref"
fi

# Builds one tree's release benchmarks and game. Paths under the tree are hashed relative to
# it, so the two trees share the cache's objects where their sources are alike.
build() {
    local tree=$1
    (
        cd "$tree"
        export CCACHE_BASEDIR=$tree CCACHE_NOHASHDIR=1
        cmake --preset release >/dev/null
        cmake --build --preset release --target bench stillfire >/dev/null
    )
}
echo "building $ref_name (${ref:0:12}) in $ref_tree and the working tree"
build "$ref_tree"
build "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
[ -n "${BENCH_CPU:-}" ] && pin=(taskset -c "$BENCH_CPU")

# One turn of one tree: its benchmarks as JSON, and the headless match's frames and times.
run_tree() {
    local tree=$1 label=$2 turn=$3
    (
        cd "$tree/build/release"
        STILLFIRE_DATA=$tree/data "${pin[@]}" ./bench/bench --benchmark_filter="$filter" \
            --benchmark_min_time="$min_time" --benchmark_format=json \
            >"$work/$label.$turn.json" 2>/dev/null
        if [ "${BENCH_HEADLESS:-1}" != 0 ]; then
            local start end clock
            start=$(date +%s.%N)
            clock=$( { /usr/bin/time -f "%U %S" "${pin[@]}" ./src/stillfire --data "$tree/data" \
                --headless --stage 20 --seed 1 >"$work/$label.$turn.out"; } 2>&1 >/dev/null |
                tail -1 || true)
            end=$(date +%s.%N)
            echo "$start $end $clock" >"$work/$label.$turn.time"
        fi
    )
}

for turn in $(seq 1 "$turns"); do
    echo "turn $turn of $turns"
    # The order alternates, so a machine that grows busier favours neither.
    if [ $((turn % 2)) -eq 1 ]; then
        run_tree "$ref_tree" ref "$turn"
        run_tree "$root" new "$turn"
    else
        run_tree "$root" new "$turn"
        run_tree "$ref_tree" ref "$turn"
    fi
done

python3 - "$work" "$turns" "$ref_name" <<'EOF'
import json, re, statistics, sys
from pathlib import Path

work, turns, ref_name = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
SKIP = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
        "family_index", "per_family_instance_index", "iterations", "time_unit",
        "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}

def figures(label, turn):
    """{benchmark: {figure: value}} of one turn, the headless match included."""
    out = {}
    path = work / f"{label}.{turn}.json"
    if path.exists() and path.stat().st_size:
        for b in json.loads(path.read_text()).get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            unit = b.get("time_unit", "ns")
            out[b["name"]] = {(k + f" ({unit})" if k in ("real_time", "cpu_time") else k): v
                              for k, v in b.items()
                              if k not in SKIP and isinstance(v, (int, float))}
    time_file = work / f"{label}.{turn}.time"
    if time_file.exists():
        start, end, user, system = (float(x) for x in time_file.read_text().split())
        text = (work / f"{label}.{turn}.out").read_text()
        stamps = re.findall(r"^\[\s*([0-9.]+)\]", text, re.M)
        frames = round(float(stamps[-1]) * 60) if stamps else 0
        if frames:
            out["headless stage 20, whole process"] = {
                "frames": frames,
                "frames_per_second (wall)": frames / (end - start),
                "frames_per_second (cpu)": frames / (user + system),
            }
    return out

runs = {label: [figures(label, t) for t in range(1, turns + 1)] for label in ("ref", "new")}
names = []
for run in runs["ref"] + runs["new"]:
    names += [n for n in run if n not in names]
print(f"\nmedians over {turns} turns; ratio = new / {ref_name}: median [lowest, highest]")
for name in names:
    print(f"\n{name}")
    keys = []
    for run in runs["ref"] + runs["new"]:
        keys += [k for k in run.get(name, {}) if k not in keys]
    for key in keys:
        pairs = [(r.get(name, {}).get(key), n.get(name, {}).get(key))
                 for r, n in zip(runs["ref"], runs["new"])]
        ref_values = [a for a, _ in pairs if a is not None]
        new_values = [b for _, b in pairs if b is not None]
        ratios = [b / a for a, b in pairs if a and b is not None]
        line = f"  {key:34}"
        line += f" ref {statistics.median(ref_values):12.4g}" if ref_values else " ref          n/a"
        line += f"  new {statistics.median(new_values):12.4g}" if new_values else "  new          n/a"
        if ratios:
            line += (f"  ratio {statistics.median(ratios):6.3f}"
                     f" [{min(ratios):.3f}, {max(ratios):.3f}]")
        print(line)
EOF
