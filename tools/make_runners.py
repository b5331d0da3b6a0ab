#!/usr/bin/env python3
"""Writes the fifteen AI runner templates data/Enemy/<Kind>.json and the kind-to-model table
data/ModelVariants.json.

Each kind wears the model of the same name, and its class fits that model's skill:
- plain models (no skill) run on `Enemy`;
- dagger and slash models (active skills ending with an animation) on `AttackSkillEnemy`,
  which may use the skill instead of an attack on a runner in reach;
- sprint models on `SprintSkillEnemy`, which may sprint while heading for the goal;
- shield models (passive: the shield answers a blow by itself) on `SprintSkillEnemy` too: it
  has the "skill" state the block needs, and it only ever tries an active skill itself, so it
  never asks the shield to act. Their skill chance is 0.
Higher tiers (2, 3) chase more often, hold on longer and react faster.

Run from anywhere: python3 tools/make_runners.py
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ENEMY = ROOT / "data" / "Enemy"

KINDS = ["Common1", "Common2", "Common3", "Thrower1", "Thrower2", "Thrower3", "Tank1", "Tank2",
         "Tank3", "Runner1", "Runner2", "Runner3", "Swordman1", "Swordman2", "Swordman3"]

CLASS_OF_FAMILY = {
    "Common": "Enemy",
    "Thrower": "AttackSkillEnemy",
    "Swordman": "AttackSkillEnemy",
    "Runner": "SprintSkillEnemy",
    "Tank": "SprintSkillEnemy",
}

# Tuning per tier; the defaults of the AI are tier 1 of the plain kind.
TIER = {
    1: dict(chaseChance=0.2, chaseCheckInterval=2.0, maxChaseStartDistance=6.5,
            maxChaseDuration=3.5, maxChaseFinishDistance=10.0, maxAttackDistance=2.5,
            minStopDelay=0.6, maxStopDelay=2.0, minMoveDelay=0.4, maxMoveDelay=1.5),
    2: dict(chaseChance=0.26, chaseCheckInterval=1.8, maxChaseStartDistance=7.0,
            maxChaseDuration=3.8, maxChaseFinishDistance=10.5, maxAttackDistance=2.5,
            minStopDelay=0.5, maxStopDelay=1.7, minMoveDelay=0.35, maxMoveDelay=1.3),
    3: dict(chaseChance=0.32, chaseCheckInterval=1.6, maxChaseStartDistance=7.5,
            maxChaseDuration=4.2, maxChaseFinishDistance=11.0, maxAttackDistance=2.6,
            minStopDelay=0.45, maxStopDelay=1.4, minMoveDelay=0.3, maxMoveDelay=1.1),
}

# Chance to use the skill: per reach for daggers and slashes, per frame for the sprint.
SKILL_CHANCE = {
    "Thrower": {1: 0.25, 2: 0.3, 3: 0.35},
    "Swordman": {1: 0.25, 2: 0.3, 3: 0.35},
    "Runner": {1: 0.05, 2: 0.1, 3: 0.2},
    "Tank": {1: 0.0, 2: 0.0, 3: 0.0},
}


def runner_rig(suffix=""):
    """The children every runner carries: its attack volume and its effects player."""
    def fx(name, count, color, speed, gravity, size):
        return {
            "name": name, "id": name[0].lower() + name[1:] + suffix,
            "components": [{
                "type": "ParticleSystem", "duration": 0.4, "looping": False,
                "playOnEnable": False, "lifetime": [0.3, 0.6], "speed": speed, "size": size,
                "gravity": gravity, "rate": 0, "bursts": [{"time": 0, "count": count}],
                "radius": 0.3, "coneAngle": 70, "maxParticles": count,
                "colorOverLife": {"keys": [{"time": 0, "color": color},
                                           {"time": 1, "color": color[:3] + [0]}]},
            }],
        }
    return [
        {
            # The melee hit volume: in front of the chest, awake only during an attack window.
            "name": "Attack", "id": "attack" + suffix, "tag": "Attack", "layer": "Attack",
            "active": False, "position": [0, 1.0, 0.8],
            "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
                {"type": "Attacker", "id": "attacker" + suffix},
            ],
        },
        {
            "name": "FX",
            "components": [{
                "type": "FXController", "id": "fx" + suffix,
                "landingVFX": "landingDust" + suffix, "fallVFX": "fallDust" + suffix,
                "hitVFX": "hitSparks" + suffix,
            }],
            "children": [
                fx("LandingDust", 12, [0.85, 0.78, 0.62, 0.8], [1.0, 2.0], [0, -2, 0], [0.2, 0.35]),
                fx("FallDust", 10, [0.8, 0.72, 0.58, 0.8], [0.8, 1.6], [0, -2, 0], [0.2, 0.3]),
                fx("HitSparks", 14, [1.0, 0.9, 0.4, 1.0], [3.0, 5.0], [0, -6, 0], [0.06, 0.12]),
            ],
        },
    ]


def enemy_template(kind):
    family = kind.rstrip("123")
    tier = int(kind[-1])
    cls = CLASS_OF_FAMILY[family]
    component = {"type": cls, "enemyType": kind, "attacker": "attacker", "fXController": "fx"}
    component.update(TIER[tier])
    if cls != "Enemy":
        component["skillChance"] = SKILL_CHANCE[family][tier]
    return {"name": "Enemy" + kind, "components": [component], "children": runner_rig()}


def main():
    ENEMY.mkdir(parents=True, exist_ok=True)
    for kind in KINDS:
        (ENEMY / f"{kind}.json").write_text(json.dumps(enemy_template(kind), indent=2) + "\n")
    variants = {
        "type": "ModelVariantsData",
        "modelVariantsArray": [{"enemyType": k, "modelType": k} for k in KINDS],
    }
    (ROOT / "data" / "ModelVariants.json").write_text(json.dumps(variants, indent=2) + "\n")
    print(f"wrote {len(KINDS)} AI runner templates and the model table")


if __name__ == "__main__":
    main()
