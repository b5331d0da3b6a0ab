#!/usr/bin/env python3
"""Writes the course scenes data/Scenes/Course1.json .. Course5.json.

A course runs along +z: the start grid behind the start line (z = 0) and its wall, then the
track with its obstacles, the goal area and, beyond it, the dragon looking back at the field.
Courses grow longer, wider and more crowded with cover, and their start grids hold more runners.

Run from anywhere: python3 tools/make_courses.py
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "data" / "Scenes"
sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_runners import runner_rig  # noqa: E402

CELL = 2.5           # start grid cell size
GOAL_DEPTH = 10.0    # goal area along z
DRAGON_BEHIND = 18.0  # dragon distance beyond the goal centre
DRAGON_HEIGHT = 8.0

# Obstacle footprint and height (a crate-like block the dragon cannot see through).
OBSTACLE_SIZE = [1.6, 2.0, 1.6]


def row_pattern(count, width, z, offset=0.0):
    """`count` obstacles spread evenly across the course at z."""
    step = width / (count + 1)
    return [(-width / 2 + step * (i + 1) + offset, z) for i in range(count)]


COURSES = [
    # name, length (goal z), width, grid row (across) x column (deep), obstacle layout, band
    dict(name="Course1", length=80, width=16, row=5, column=4, band=4.0,
         layout=lambda w: row_pattern(3, w, 24) + row_pattern(3, w, 52, 1.5)),
    dict(name="Course2", length=95, width=18, row=6, column=4, band=4.0,
         layout=lambda w: row_pattern(3, w, 20) + row_pattern(2, w, 40) + row_pattern(3, w, 60)
         + row_pattern(2, w, 78)),
    dict(name="Course3", length=110, width=18, row=6, column=5, band=3.0,
         # two lanes of cover down the course
         layout=lambda w: [(x, z) for z in (18, 34, 50, 66, 82) for x in (-w / 4, w / 4)]),
    dict(name="Course4", length=120, width=20, row=7, column=5, band=3.0,
         # clusters of three
         layout=lambda w: [(cx + dx, cz + dz) for cx, cz in ((-5, 22), (5, 42), (-4, 62), (5, 84))
                           for dx, dz in ((-1.8, 0), (1.8, 0), (0, 2.6))]),
    dict(name="Course5", length=135, width=22, row=8, column=5, band=2.0,
         # a zigzag of cover, denser towards the goal
         layout=lambda w: [((-1 if i % 2 else 1) * (w / 2 - 3.5 - (i % 3) * 2.0), 14 + i * 7.5)
                           for i in range(14)]),
]


# Not raced in any stage: the field bench/MatchBench.cpp plays with up to 100 runners.
BENCH_ARENA = dict(name="BenchArena", length=135, width=26, row=10, column=10, band=2.0,
                   layout=lambda w: [((-1 if i % 2 else 1) * (w / 2 - 4.0 - (i % 3) * 2.5),
                                      14 + i * 7.5) for i in range(14)])


def mesh(primitive, size, color, **extra):
    m = {"type": "MeshRenderer", "primitive": primitive, "size": size, "color": color}
    m.update(extra)
    return m


def box_node(name, position, size, color, layer=None, collider=True, extra_components=None,
             **fields):
    node = {"name": name, "position": position, "components": []}
    if layer:
        node["layer"] = layer
    if collider == "plane":
        # The flat top of the block as an endless plane: the walls keep everything on it, and
        # Bullet settles a capsule or a box on a plane for a fraction of what a box costs.
        node["components"].append({"type": "PlaneCollider", "center": [0, size[1] / 2, 0]})
    elif collider:
        node["components"].append({"type": "BoxCollider", "size": size})
    node["components"].append(mesh("Box", size, color, **fields))
    node["components"].extend(extra_components or [])
    return node


def obstacle(i, x, z, band):
    n = str(i + 1)
    sx, sy, sz = OBSTACLE_SIZE
    return {
        "name": "Obstacle" + n,
        "layer": "Obstacle",
        "position": [round(x, 2), sy / 2, round(z, 2)],
        "components": [
            {"type": "Rigidbody", "id": "obstacleBody" + n, "isKinematic": True, "mass": 8},
            {"type": "BoxCollider", "id": "obstacleCol" + n, "size": OBSTACLE_SIZE},
            # A touch sensor a little larger than the block: a runner or a blow knocks it away.
            {"type": "BoxCollider", "isTrigger": True, "size": [sx + 0.2, sy + 0.2, sz + 0.2]},
            {"type": "Obstacle", "width": band, "rigidbody": "obstacleBody" + n,
             "col": "obstacleCol" + n, "hitVFX": "obstacleHit" + n, "randomizeTransform": True},
            mesh("Box", OBSTACLE_SIZE, [0.55, 0.38, 0.22, 1.0]),
        ],
        "children": [
            {"name": "Lid", "position": [0, sy / 2 + 0.05, 0],
             "components": [mesh("Box", [sx + 0.1, 0.1, sz + 0.1], [0.42, 0.28, 0.16, 1.0])]},
            {"name": "HitVFX", "id": "obstacleHit" + n, "components": [{
                "type": "ParticleSystem", "duration": 0.5, "looping": False,
                "playOnEnable": False, "lifetime": [0.4, 0.8], "speed": [2, 4],
                "size": [0.12, 0.25], "gravity": [0, -9, 0], "rate": 0,
                "bursts": [{"time": 0, "count": 16}], "coneAngle": 180, "maxParticles": 16,
                "colorOverLife": {"keys": [{"time": 0, "color": [0.6, 0.42, 0.25, 1]},
                                           {"time": 1, "color": [0.6, 0.42, 0.25, 0]}]}}]},
        ],
    }


def course_scene(c):
    length, width = float(c["length"]), float(c["width"])
    row, column = c["row"], c["column"]
    grid_depth = column * CELL
    grid_z = -1.0 - grid_depth / 2          # the grid's front edge lies 1 unit behind the line
    track_from, track_to = grid_z - grid_depth / 2 - 4.0, length + GOAL_DEPTH / 2 + 6.0
    track_len = track_to - track_from
    track_mid = (track_from + track_to) / 2
    dragon_z = length + DRAGON_BEHIND

    nodes = [
        {"name": "Match", "components": [{
            "type": "Ingame", "id": "match", "startGrid": "startGrid", "goal": "goal",
            "dangerSong": "dangerSong", "dragon": "dragon", "uiGame": "hud", "player": "player"}]},
        {
            # The grid lies on the ground (its local XY plane turned onto XZ); the start line
            # is at z = 0, `offset` ahead of the grid's centre.
            "name": "StartGrid", "position": [0, 0, grid_z], "rotation": [90, 0, 0],
            "components": [
                {"type": "VTXGrid", "id": "startGrid", "row": row, "column": column,
                 "cellWidth": CELL, "cellHeight": CELL, "defaultGroupName": "Start"},
                {"type": "StartLine", "width": width, "offset": -grid_z, "startWall": "startWall"},
            ],
        },
        {"name": "StartWall", "position": [0, 1.5, 0.25], "components": [
            {"type": "BoxCollider", "id": "startWall", "size": [width, 3, 0.5]},
            mesh("Box", [width, 3, 0.5], [0.9, 0.9, 0.95, 0.35], castShadows=False)]},
        {"name": "StartStripe", "position": [0, 0.01, 0], "components": [
            mesh("Box", [width, 0.02, 0.4], [0.95, 0.95, 0.95, 1], castShadows=False,
                 isStatic=True)]},
        {"name": "Grid", "position": [0, 0.005, grid_z], "components": [
            mesh("Box", [row * CELL, 0.01, grid_depth], [0.62, 0.6, 0.56, 1], castShadows=False,
                 isStatic=True)]},
        {"name": "Goal", "position": [0, 0, length], "components": [
            {"type": "Goal", "id": "goal", "width": width, "height": GOAL_DEPTH}],
         "children": [
             {"name": "GoalStripe", "position": [0, 0.01, -GOAL_DEPTH / 2], "components": [
                 mesh("Box", [width, 0.02, 0.5], [0.95, 0.8, 0.2, 1], castShadows=False,
                      isStatic=True)]},
             {"name": "GoalArch", "position": [0, 0, -GOAL_DEPTH / 2], "components": [
                 mesh("Arch", [width, 6, 0.8], [0.85, 0.2, 0.15, 1], isStatic=True)]},
         ]},
        {"template": "Dragon/Dragon", "id": "dragon", "name": "Dragon",
         "position": [0, DRAGON_HEIGHT, dragon_z], "rotation": [0, 180, 0]},
        {"name": "DangerSong", "components": [
            {"type": "AudioSource", "id": "dangerSong", "clip": "bgm_danger_song",
             "output": "BGM"}]},
        # The screen every course shares (data/UI/HUD.json); it shows the match of this scene.
        {"template": "UI/HUD", "id": "hud", "name": "HUD"},
        {"name": "Player", "components": [
            {"type": "Player", "id": "player", "uiGame": "hud", "attacker": "attackerPlayer",
             "fXController": "fxPlayer"}],
         "children": runner_rig("Player")},
        # Ground, walls and looks. None of these is on the obstacle layer: the dragon's sight
        # ray runs on past the runner and must not be stopped by the ground behind it. They
        # never move, so the renderer merges their meshes.
        # Nothing lies under the ground for it to shadow.
        box_node("Ground", [0, -0.5, track_mid], [width + 12, 1, track_len + 30],
                 [0.78, 0.68, 0.5, 1], layer="Ground", collider="plane", isStatic=True,
                 castShadows=False),
        box_node("WallLeft", [-(width / 2 + 0.25), 1.5, track_mid], [0.5, 3, track_len],
                 [0.55, 0.5, 0.45, 1], isStatic=True),
        box_node("WallRight", [width / 2 + 0.25, 1.5, track_mid], [0.5, 3, track_len],
                 [0.55, 0.5, 0.45, 1], isStatic=True),
        box_node("WallBack", [0, 1.5, track_from], [width, 3, 0.5], [0.55, 0.5, 0.45, 1],
                 isStatic=True),
        box_node("WallFar", [0, 1.5, track_to], [width, 3, 0.5], [0.55, 0.5, 0.45, 1],
                 isStatic=True),
        {"name": "CourseCamera", "position": [0, 11, grid_z - grid_depth / 2 - 10],
         "rotation": [28, 0, 0], "components": [
             {"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 400}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [
            {"type": "DirectionalLight", "color": [1.0, 0.96, 0.88], "intensity": 1.1,
             "ambient": [0.38, 0.4, 0.46], "castShadows": True, "shadowDistance": 60}]},
        {"name": "Sky", "components": [{"type": "Environment", "settings": {
            "skyTop": [0.32, 0.5, 0.82, 1], "skyHorizon": [0.9, 0.78, 0.62, 1],
            "skyBottom": [0.5, 0.42, 0.34, 1], "fog": True, "fogColor": [0.88, 0.78, 0.64, 1],
            "fogStart": 60, "fogEnd": 220}}]},
    ]
    # Lane marks every 10 units.
    for i, z in enumerate(range(10, int(length) - 4, 10)):
        nodes.append({"name": f"Mark{i + 1}", "position": [0, 0.01, z], "components": [
            mesh("Box", [width, 0.02, 0.15], [0.88, 0.8, 0.64, 1], castShadows=False,
                 isStatic=True)]})
    for i, (x, z) in enumerate(c["layout"](width)):
        # Keep every block inside the walls whatever its random shift.
        limit = width / 2 - c["band"] / 2 - 1.2
        nodes.append(obstacle(i, max(-limit, min(limit, x)), z, c["band"]))
    return {"nodes": nodes}


def main():
    SCENES.mkdir(parents=True, exist_ok=True)
    for c in COURSES + [BENCH_ARENA]:
        scene = course_scene(c)
        (SCENES / f"{c['name']}.json").write_text(json.dumps(scene, indent=1) + "\n")
    print(f"wrote {len(COURSES)} courses and the benchmark's arena to {SCENES.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
