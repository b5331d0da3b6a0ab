#!/usr/bin/env python3
"""Writes the stage records data/GameDifficultyDatas/StageN.json.

Difficulty rises steadily from the first stage to the last: a larger field, AI runners that
chase more often, react faster and hold on longer, more of them going after the player, less
time to reach the goal and a larger reward. The balance table in docs/balance.md (made by
tools/balance.py) shows how the bot fares on each stage.

Run from anywhere: python3 tools/make_stages.py
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "GameDifficultyDatas"

STAGE_COUNT = 20

# Stage names, one per stage.
NAMES = [
    "First Steps", "Warm Sand", "Quick Feet", "Dragon's Patience", "Open Field",
    "Stone Garden", "Crowded Lane", "Sharp Eyes", "Long Shadow", "Thrown Knives",
    "Shield Wall", "Ember Road", "Swift Rivals", "Narrow Escape", "Broken Cover",
    "Blade Dance", "Ash Valley", "Burning Sky", "Last Light", "Dragon's Fury",
]

# Which course each stage is raced on: four stages per course, the courses grow with the field.
def course_of(stage):
    return f"Course{min(5, (stage - 1) // 4 + 1)}"

# Tuning at the first and the last stage; the stages between are spaced evenly.
FIRST = dict(runners=5, gameTime=90.0, aggresion=1.0, reactionDelayMult=1.0, persistence=1.0,
             forceFollowPlayerChance=0.0, reward=100)
LAST = dict(runners=30, gameTime=78.0, aggresion=2.2, reactionDelayMult=0.55, persistence=1.8,
            forceFollowPlayerChance=0.12, reward=1500)

# Time limits set by tools/balance.py --calibrate, by stage number; the formula below stands in
# for a stage without one.
TIMES_FILE = Path(__file__).resolve().parent / "stage_times.json"

# Course lengths (from tools/make_courses.py): the time limit also follows the course.
COURSE_TIME_BONUS = {"Course1": 0.0, "Course2": 6.0, "Course3": 12.0, "Course4": 16.0,
                     "Course5": 22.0}

# The AI kinds join the field in this order; later kinds are tougher.
KIND_ORDER = ["Common1", "Common2", "Common3", "Runner1", "Thrower1", "Tank1", "Swordman1",
              "Runner2", "Thrower2", "Tank2", "Swordman2", "Runner3", "Thrower3", "Tank3",
              "Swordman3"]


def lerp(a, b, t):
    return a + (b - a) * t


def spawn_list(stage, ai_count):
    """AI runners of a stage: the kinds unlocked so far, the newest ones weighted more."""
    t = (stage - 1) / (STAGE_COUNT - 1)
    unlocked = max(1, min(len(KIND_ORDER), round(1 + t * (len(KIND_ORDER) - 1))))
    kinds = KIND_ORDER[:unlocked]
    # Weights 1, 2, 3 ... so the newest kinds are the most common.
    weights = list(range(1, len(kinds) + 1))
    total = sum(weights)
    counts = [ai_count * w // total for w in weights]
    # Hand out the remainder to the newest kinds first.
    i = len(kinds) - 1
    while sum(counts) < ai_count:
        counts[i] += 1
        i = (i - 1) % len(kinds)
    return [{"type": k, "count": c} for k, c in zip(kinds, counts) if c > 0]


def stage_record(stage, times):
    t = (stage - 1) / (STAGE_COUNT - 1)
    runners = round(lerp(FIRST["runners"], LAST["runners"], t))
    course = course_of(stage)
    record = {
        "type": "GameDifficultyData",
        "index": stage,
        "displayName": NAMES[stage - 1],
        "sceneName": course,
        "reward": int(round(lerp(FIRST["reward"], LAST["reward"], t) / 10.0) * 10),
        "gameTime": times.get(str(stage), round(
            lerp(FIRST["gameTime"], LAST["gameTime"], t) + COURSE_TIME_BONUS[course], 1)),
        "aggresion": round(lerp(FIRST["aggresion"], LAST["aggresion"], t), 3),
        "reactionDelayMult": round(lerp(FIRST["reactionDelayMult"], LAST["reactionDelayMult"], t), 3),
        "persistence": round(lerp(FIRST["persistence"], LAST["persistence"], t), 3),
        "forceFollowPlayerChance": round(
            lerp(FIRST["forceFollowPlayerChance"], LAST["forceFollowPlayerChance"], t), 3),
        "enemySpawnDatas": spawn_list(stage, runners - 1),
    }
    return record


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("Stage*.json"):
        old.unlink()
    times = json.loads(TIMES_FILE.read_text()) if TIMES_FILE.exists() else {}
    for stage in range(1, STAGE_COUNT + 1):
        path = OUT / f"Stage{stage}.json"
        path.write_text(json.dumps(stage_record(stage, times), indent=2) + "\n")
    print(f"wrote {STAGE_COUNT} stages to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
