#!/usr/bin/env python3
"""Where a headless match's instructions go, counted by valgrind's callgrind.

    python3 tools/profile_match.py [--stage N] [--seed S] [--binary PATH] [--top CATEGORY]

Plays one headless match of the stage with the release binary under callgrind, counting only
the frames of the match itself (HeadlessMatch::Run: from the ready phase to the result), and
prints the instructions a frame of each part: Bullet (its libraries), the physics wrapper
(sf::PhysicsWorld, Rigidbody, the colliders), the engine (the rest of sf::: nodes, the frame
loop, routines, animation, audio, input, rig), the widgets (sf::ui and the panel framework) and
the game's logic (everything else: the match, the runners, the bot). What the C and C++ runtime
does (malloc, dynamic_cast, string compares) counts for the part that called it. --top also
lists the costliest functions of one part. Installs valgrind when it is missing (tools/setup.sh
--profile) and builds the release binary when there is none.
"""
import argparse
import collections
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RUNTIME = ("libc.so", "libstdc++", "ld-linux", "libm.so", "libgcc", "vgpreload")
PARTS = ["Bullet", "physics wrapper", "engine", "widgets", "logic"]


def part(function, library):
    library = library or ""
    if any(r in library for r in RUNTIME):
        return "runtime"
    if "libBullet" in library or "libLinearMath" in library:
        return "Bullet"
    qualified = function.split("(")[0]  # not the parameters' types
    if re.search(r"sf::ui::|Brindle::UI::", qualified):
        return "widgets"
    if re.search(r"sf::(PhysicsWorld|Rigidbody|\w*Collider|TriggerContacts|detail::|LayerMask)",
                 qualified):
        return "physics wrapper"
    if "sf::" in qualified:
        return "engine"
    return "logic"


def read(path):
    """Each function's own cost, the costs of calls between functions, each function's library."""
    names = {"fn": {}, "ob": {}, "fl": {}}

    def name(kind, spec):
        m = re.match(r"\((\d+)\)(?:\s+(.*))?", spec)
        if not m:
            return spec
        if m.group(2) is not None:
            names[kind][m.group(1)] = m.group(2)
        return names[kind].get(m.group(1), "?")

    own, calls, library = collections.Counter(), collections.Counter(), {}
    ob = fn = callee = callee_ob = None
    in_call = False
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        if not line:
            continue
        key, _, value = line.partition("=")
        if key == "ob":
            ob = name("ob", value)
        elif key in ("fl", "fi", "fe", "cfi", "cfl"):
            name("fl", value)
        elif key == "fn":
            fn = name("fn", value)
            library[fn] = ob
        elif key == "cob":
            callee_ob = name("ob", value)
        elif key == "cfn":
            callee = name("fn", value)
        elif key == "calls":
            in_call = True
        elif line[0].isdigit() or line[0] in "+-*":
            fields = line.split()
            cost = int(fields[1]) if len(fields) > 1 else 0
            if in_call:
                calls[(fn, callee)] += cost
                library.setdefault(callee, callee_ob)
                in_call, callee_ob = False, None
            else:
                own[fn] += cost
    return own, calls, library


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stage", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "src" / "stillfire"))
    parser.add_argument("--data", default=str(ROOT / "data"))
    parser.add_argument("--top", choices=PARTS)
    args = parser.parse_args()
    subprocess.run([str(ROOT / "tools" / "setup.sh"), "--profile"], check=True)
    if not Path(args.binary).exists():
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "stillfire"],
                       cwd=ROOT, check=True)
    with tempfile.TemporaryDirectory(prefix="stillfire-profile-") as tmp:
        out = Path(tmp) / "callgrind.out"
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--toggle-collect=HeadlessMatch::Run*",
             f"--callgrind-out-file={out}", args.binary, "--data", args.data, "--headless",
             "--stage", str(args.stage), "--seed", str(args.seed)],
            capture_output=True, text=True)
        stamps = re.findall(r"^\[\s*([0-9.]+)\]", run.stdout, re.M)
        if not out.exists() or len(stamps) < 2:
            sys.exit(f"profile_match: the match did not play:\n{run.stderr[-2000:]}")
        own, calls, library = read(out)
    # The frames of HeadlessMatch::Run: from the ready phase to the last line, 60 a second.
    frames = max(1, round((float(stamps[-1]) - float(stamps[0])) * 60))
    totals = collections.Counter()
    by_function = collections.Counter()
    for fn, cost in own.items():
        p = part(fn, library.get(fn))
        if p != "runtime":
            totals[p] += cost
            by_function[(p, fn)] += cost
    for (caller, callee), cost in calls.items():
        to, by = part(callee, library.get(callee)), part(caller, library.get(caller))
        if to == "runtime" and by != "runtime":
            totals[by] += cost
            by_function[(by, caller)] += cost
    everything = sum(own.values())
    print(f"stage {args.stage}, seed {args.seed}: {everything / frames:,.0f} instructions a frame"
          f" over {frames} frames")
    for p in PARTS:
        print(f"  {p:16} {totals[p] / frames:10,.0f}  {100 * totals[p] / everything:5.1f} %")
    if args.top:
        print(f"\nthe costliest functions of the {args.top}, instructions a frame:")
        top = sorted(((c, fn) for (p, fn), c in by_function.items() if p == args.top),
                     reverse=True)[:20]
        for cost, fn in top:
            print(f"  {cost / frames:10,.0f}  {fn[:110]}")


if __name__ == "__main__":
    main()
