#!/usr/bin/env python3
"""Balance of the shipped stages, measured with the bot.

    python3 tools/balance.py [--matches N] [--threads T] [--binary PATH]
        Simulates every stage and writes the table docs/balance.md.

    python3 tools/balance.py --calibrate [--matches N] ...
        Sets the stages' time limits: plays every stage once without a time limit (the
        clock changes nothing else in a match, so the same seeds play out the same), picks the
        limit at which the bot's win rate meets a target falling steadily from the first stage
        to the last, writes them to tools/stage_times.json and regenerates the stage records
        (tools/make_stages.py). Run the table afterwards, on other seeds.

The release binary is built first when missing (cmake --preset release).
"""
import argparse
import json
import math
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
STAGES = DATA / "GameDifficultyDatas"
TIMES = Path(__file__).resolve().parent / "stage_times.json"
TABLE = ROOT / "docs" / "balance.md"

FIRST_TARGET = 0.95   # bot win rate aimed at on the first stage
LAST_TARGET = 0.28    # ... and on the last
CALIBRATION_SEED = 1
TABLE_SEED = 100001   # the table is measured on seeds the calibration never saw
UNLIMITED = 400.0     # seconds: a time limit no match reaches

# Shown under the table: how the shipped limits came about.
NOTES = [
    "Time limits: `--calibrate` on 1500 matches a stage (seeds 1 to 1500), aiming at a win "
    "rate falling evenly from 95 % to 28 %; stage 19 then trimmed by hand from 160.5 s to "
    "159 s so that the rate falls at every step.",
    "The clock is the bot's main enemy: it lets go before the light turns when the green bar "
    "is nearly empty or a runner is close, so the dragon rarely gets it; crowded fields knock "
    "it down and slow it, and the limits leave less room over its uncapped pace stage by "
    "stage. Most AI runners are burnt on the early stages (slow stop reactions), fewer later.",
]


def stage_files(folder):
    files = sorted(folder.glob("Stage*.json"), key=lambda p: int(re.sub(r"\D", "", p.stem)))
    return [(json.loads(p.read_text()), p) for p in files]


def binary_path(args):
    if args.binary:
        return Path(args.binary)
    exe = ROOT / "build" / "release" / "src" / "stillfire"
    if not exe.exists():
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "stillfire"],
                       cwd=ROOT, check=True)
    return exe


def simulate(exe, stage, matches, threads, seed, data=None):
    """One simulation; returns the summary figures and the per-match list."""
    cmd = [str(exe), "--simulate", "--stage", str(stage), "--matches", str(matches),
           "--threads", str(threads), "--seed", str(seed), "--list"]
    if data:
        cmd += ["--data", str(data)]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    summary = {"matches": [], "wins": 0}
    for line in out.splitlines():
        m = re.match(r"stage \d+: (\d+) matches, (\d+) runners", line)
        if m:
            summary["field"] = int(m.group(2))
        m = re.match(r"win rate ([\d.]+) % \((\d+)/(\d+); lost burnt (\d+), out of time (\d+)\)",
                     line)
        if m:
            summary["winRate"] = float(m.group(1)) / 100.0
            summary["wins"] = int(m.group(2))
            summary["burnt"] = int(m.group(4))
            summary["outOfTime"] = int(m.group(5))
        m = re.match(r"median time to goal (.*)", line)
        if m:
            v = m.group(1).strip()
            summary["median"] = None if v == "-" else float(v.split()[0])
        m = re.match(r"mean survivors ([\d.]+)", line)
        if m:
            summary["survivors"] = float(m.group(1))
        m = re.match(r"match \d+ seed \d+ (\S+) ([\d.]+) s", line)
        if m:
            summary["matches"].append((m.group(1), float(m.group(2))))
    return summary


def target(stage, count):
    t = (stage - 1) / max(count - 1, 1)
    return FIRST_TARGET + (LAST_TARGET - FIRST_TARGET) * t


def calibrate(args, exe):
    stages = stage_files(STAGES)
    times = {}
    with tempfile.TemporaryDirectory(prefix="stillfire-balance-") as tmp:
        data = Path(tmp) / "data"
        shutil.copytree(DATA, data)
        for record, path in stage_files(data / "GameDifficultyDatas"):
            record["gameTime"] = UNLIMITED
            path.write_text(json.dumps(record, indent=2) + "\n")
        for record, _ in stages:
            stage = record["index"]
            s = simulate(exe, stage, args.matches, args.threads, CALIBRATION_SEED, data)
            finish = sorted(t for how, t in s["matches"] if how == "won")
            goal = target(stage, len(stages))
            need = math.ceil(goal * len(s["matches"]))
            if need <= 0 or not finish:
                limit = 60.0
            elif need > len(finish):
                limit = finish[-1] + 1.0   # every win counts; the burns cap the rate
            else:
                limit = finish[need - 1] + 0.5
            times[str(stage)] = round(math.ceil(limit * 2) / 2, 1)
            print(f"stage {stage}: {len(finish)}/{len(s['matches'])} reach the goal, "
                  f"target {goal:.0%}, time limit {times[str(stage)]} s", flush=True)
    TIMES.write_text(json.dumps(times, indent=2) + "\n")
    subprocess.run([sys.executable, str(Path(__file__).resolve().parent / "make_stages.py")],
                   check=True)


def table(args, exe):
    rows = []
    for record, _ in stage_files(STAGES):
        stage = record["index"]
        s = simulate(exe, stage, args.matches, args.threads, TABLE_SEED)
        rows.append((record, s))
        print(f"stage {stage}: win rate {s['winRate']:.1%}", flush=True)
    lines = [
        "# Balance",
        "",
        "How the bot (src/match/bot/PlayerBot) fares on every shipped stage: "
        f"{args.matches} headless matches a stage, seeds {TABLE_SEED} to "
        f"{TABLE_SEED + args.matches - 1}, frame time 1/60 s. Regenerate with "
        "`python3 tools/balance.py` (time limits: `python3 tools/balance.py --calibrate`).",
        "",
        "| stage | course | runners | time limit | win rate | median time to goal | "
        "mean survivors | lost: burnt | lost: out of time |",
        "|---:|---|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for record, s in rows:
        median = "-" if s.get("median") is None else f"{s['median']:.1f} s"
        lines.append(
            f"| {record['index']} | {record['sceneName']} | {s['field']} | "
            f"{record['gameTime']:g} s | {s['winRate']:.1%} | {median} | "
            f"{s['survivors']:.1f} | {s['burnt']} | {s['outOfTime']} |")
    for note in NOTES:
        lines += ["", note]
    TABLE.parent.mkdir(parents=True, exist_ok=True)
    TABLE.write_text("\n".join(lines) + "\n")
    print(f"wrote {TABLE.relative_to(ROOT)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calibrate", action="store_true")
    parser.add_argument("--matches", type=int, default=200)
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--binary")
    args = parser.parse_args()
    exe = binary_path(args)
    if args.calibrate:
        calibrate(args, exe)
    else:
        table(args, exe)


if __name__ == "__main__":
    main()
