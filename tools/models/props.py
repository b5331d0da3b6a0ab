"""Builds the course props (data/Models/Props/), the lobby stand (data/Models/Lobby/Stand.glb)
and the reward box (data/Models/RewardBox.glb).

Props are one unskinned mesh each, at most 500 triangles, the origin at the middle of the
base, sized as the shapes they replace so the colliders of the scenes fit them:
- Crate 1.6 x 2.0 x 1.6 (the course obstacle's block), Pillar 0.7 wide and 3 high, Rock
  3 x 2 x 2.5, Fence a 4 m length of the 3 m high, 0.5 m thick course wall, Flag a 3.4 m pole
  with its banner, Arch the goal arch for a course 20 m wide (scale it along x by the width
  over 20) and 6 m high;
- Dagger the thrown dagger, its grip at the origin and its point ahead (+z in the game);
- Stand, the lobby's display stand, 1.8 m across and 0.3 m high.
The reward box is skinned: `root` > `box` > `lid`, and keyed with the clips of
data/Animations/RewardBox.json.

    blender -b --factory-startup --python tools/models/props.py -- [DATA_MODELS_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from mathutils import Vector  # noqa: E402

BUDGET = 500

WOOD, WOOD_DARK, STONE, STONE_DARK = "#d99a55", "#9a5f30", "#e3d5bb", "#b8a88c"
RED, GOLD, WHITE, INK = "#e5483a", "#ffd23f", "#fff8ec", "#3a2a22"


def noise(p, seed):
    """A smooth, fixed bumpiness: a few sines of the position (no random generator)."""
    return (math.sin(p.x * 3.1 + seed) * math.sin(p.y * 2.7 + seed * 1.7)
            + 0.6 * math.sin(p.z * 4.3 + p.x * 1.3 + seed * 0.7))


def crate(sh):
    # A rounded block with a darker frame on every edge and a cross on each side face.
    sh.blob((0, 0, 1.0), (0.74, 0.74, 0.96), WOOD, None, 12, 8, square=0.25)
    t = 0.14
    for x in (-1, 1):
        for y in (-1, 1):
            sh.box((x * 0.73, y * 0.73, 1.0), (t, t, 2.0), WOOD_DARK, None)
    for z in (0.07, 1.93):
        for x in (-1, 1):
            sh.box((x * 0.73, 0, z), (t, 1.46, t), WOOD_DARK, None)
            sh.box((0, x * 0.73, z), (1.46, t, t), WOOD_DARK, None)
    diag = math.degrees(math.atan2(1.8, 1.4))
    for face in range(4):
        a = math.radians(90 * face)
        c = Vector((math.sin(a) * 0.76, -math.cos(a) * 0.76, 1.0))
        sh.box(c, (0.12, 0.06, 2.2), WOOD_DARK, None, rot=(0, diag - 90, 0 + 90 * face)
               if face % 2 else (0, 90 - diag, 90 * face))


def pillar(sh):
    prof = [(0.0, 0.45), (0.08, 0.45), (0.1, 0.37), (0.16, 0.35), (0.9, 0.32), (0.93, 0.4),
            (1.0, 0.42)]
    sh.lathe((0, 0, 0), (0, 0, 3.0), prof, STONE, None, seg=12)
    # Flutes: darker grooves up the shaft.
    for i in range(6):
        a = 2 * math.pi * (i + 0.5) / 6
        sh.box((math.cos(a) * 0.33, math.sin(a) * 0.33, 1.6), (0.05, 0.05, 2.1), STONE_DARK,
               None, rot=(0, 0, math.degrees(a)))


def rock(sh):
    def paint(v):
        return STONE if v.z > 1.1 else "#a89a8a"
    shapes = kit.Shapes()
    shapes.blob((0, 0, 0.95), (1.5, 1.25, 1.0), paint, None, 16, 10)
    for i, v in enumerate(shapes.verts):
        p = Vector(v)
        d = p - Vector((0, 0, 0.95))
        bump = 1.0 + 0.12 * noise(p, 3.0)
        q = Vector((0, 0, 0.95)) + d * bump
        shapes.verts[i] = (q.x, q.y, max(0.0, q.z))
    sh.verts += shapes.verts
    sh.colors += shapes.colors
    sh.weights += shapes.weights
    base = len(sh.verts) - len(shapes.verts)
    sh.faces += [tuple(base + i for i in f) for f in shapes.faces]
    sh.blob((1.2, -0.7, 0.4), (0.5, 0.45, 0.4), "#a89a8a", None, 8, 5)


def fence(sh):
    # A stone footing and a row of round-topped stakes tied by two rails, the wall's size.
    sh.blob((0, 0, 0.45), (2.02, 0.27, 0.47), STONE, None, 12, 6, square=0.3)
    n = 7
    for i in range(n):
        x = -2.0 + 4.0 * (i + 0.5) / n
        sh.lathe((x, 0, 0.7), (x, 0, 3.0), [(0, 0.2), (0.85, 0.2), (1.0, 0.0)], WOOD, None,
                 seg=6)
    for z in (1.4, 2.4):
        sh.box((0, -0.12, z), (4.0, 0.1, 0.18), WOOD_DARK, None)
        sh.box((0, 0.12, z), (4.0, 0.1, 0.18), WOOD_DARK, None)


def flag(sh):
    sh.lathe((0, 0, 0), (0, 0, 3.4), [(0, 0.07), (1, 0.05)], WOOD_DARK, None, seg=8)
    sh.blob((0, 0, 3.45), (0.11, 0.11, 0.11), GOLD, None, 8, 5)
    sh.blob((0, 0, 0.06), (0.25, 0.25, 0.08), STONE, None, 8, 4, square=0.5)
    # The banner: a red cloth in two panels bent along a shared edge, with a gold tail.
    fold = (0.62, 0.1)
    for (x0, y0), (x1, y1), color in (((0.05, 0.0), fold, RED), (fold, (1.15, 0.0), RED)):
        h0, h1 = 0.9 - 0.12 * x0, 0.9 - 0.12 * x1
        top = 3.3
        corners = [(x0, y0, top - h0), (x1, y1, top - h1), (x1, y1, top), (x0, y0, top)]
        sh.panel(corners, color, None)
        sh.panel(corners[::-1], color, None)
    tip = [(1.15, 0.0, 2.55), (1.45, 0.0, 2.93), (1.15, 0.0, 3.3)]
    sh.panel(tip, GOLD, None)
    sh.panel(tip[::-1], GOLD, None)


def arch(sh):
    span, height = 20.0, 6.0
    for x in (-1, 1):
        cx = x * span / 2
        sh.lathe((cx, 0, 0), (cx, 0, height - 0.6), [(0, 0.85), (0.06, 0.85), (0.1, 0.62),
                                                      (0.92, 0.55), (1, 0.7)], RED, None, seg=8)
        sh.blob((cx, 0, height - 0.1), (0.8, 0.8, 0.45), GOLD, None, 8, 5)
        sh.lathe((cx, 0, height + 0.3), (cx, 0, height + 1.2), [(0, 0.1), (1, 0.0)], GOLD, None,
                 seg=6)
    # The banner across the top, with a chequered finish band on both faces.
    sh.blob((0, 0, height - 0.5), (span / 2 - 0.3, 0.35, 0.7), RED, None, 10, 5, square=0.3)
    squares, left, right = 12, -span / 2 + 1.4, span / 2 - 1.4
    w = (right - left) / squares
    for i in range(squares):
        x0 = left + w * i
        for row, (z0, z1) in enumerate(((height - 0.86, height - 0.5),
                                        (height - 0.5, height - 0.14))):
            color = WHITE if (i + row) % 2 == 0 else INK
            for y in (-0.365, 0.365):
                c = [(x0, y, z0), (x0 + w, y, z0), (x0 + w, y, z1), (x0, y, z1)]
                sh.panel(c if y < 0 else c[::-1], color, None)


def dagger(sh):
    # Blender's -y is the game's +z: the point leads.
    sh.box((0, -0.2, 0), (0.05, 0.34, 0.016), "#dfe6ee", None)
    sh.lathe((0, -0.37, 0), (0, -0.43, 0), [(0, 0.025), (1, 0)], "#dfe6ee", None, seg=4)
    sh.box((0, -0.03, 0), (0.16, 0.035, 0.035), GOLD, None)
    sh.lathe((0, 0.0, 0), (0, 0.13, 0), [(0, 0.022), (1, 0.02)], WOOD_DARK, None, seg=6)
    sh.blob((0, 0.15, 0), (0.03, 0.03, 0.03), GOLD, None, 6, 4)


def stand(sh):
    sh.lathe((0, 0, 0), (0, 0, 0.3), [(0, 0.86), (0.75, 0.86), (0.85, 0.9), (1.0, 0.88)],
             "#7c6a9e", None, seg=24)
    sh.lathe((0, 0, 0.22), (0, 0, 0.28), [(0, 0.925), (1, 0.925)], GOLD, None, seg=24)
    sh.lathe((0, 0, 0.3), (0, 0, 0.31), [(0, 0.7), (1, 0.7)], "#9a88c0", None, seg=24)


PROPS = {"Props/Crate": crate, "Props/Pillar": pillar, "Props/Rock": rock,
         "Props/Fence": fence, "Props/Flag": flag, "Props/Arch": arch, "Props/Dagger": dagger,
         "Lobby/Stand": stand}


def build_prop(name, fn, out_dir):
    kit.reset_scene()
    sh = kit.Shapes()
    fn(sh)
    if sh.triangles > BUDGET:
        raise SystemExit(f"{name}: {sh.triangles} triangles, over {BUDGET}")
    print(f"{name}: {sh.triangles} triangles")
    kit.make_mesh(os.path.basename(name), sh)
    kit.export_glb(os.path.join(out_dir, name + ".glb"), animations=False)


# ---- the reward box -----------------------------------------------------------------------------

BOX_BONES = [
    ("root", None, (0, 0, 0), (0, 0.3, 0)),
    ("box", "root", (0, 0, 0), (0, 0, 0.7)),
    ("lid", "box", (0, 0.42, 0.7), (0, -0.42, 0.7)),
]


def reward_box(out_dir):
    kit.reset_scene()
    arm = kit.make_armature("RewardBox", BOX_BONES)
    sh = kit.Shapes()
    sh.blob((0, 0, 0.35), (0.5, 0.42, 0.36), RED, "box", 12, 8, square=0.3)
    sh.box((0, 0, 0.36), (0.18, 0.86, 0.74), GOLD, "box")
    sh.box((0, 0, 0.36), (1.02, 0.18, 0.74), GOLD, "box")
    sh.blob((0, 0, 0.8), (0.54, 0.46, 0.12), RED, "lid", 12, 6, square=0.35)
    sh.box((0, 0, 0.8), (0.19, 0.94, 0.26), GOLD, "lid")
    sh.box((0, 0, 0.8), (1.1, 0.19, 0.26), GOLD, "lid")
    # A bow on the lid: two loops and a knot.
    for x in (-1, 1):
        sh.blob((x * 0.17, 0, 1.02), (0.17, 0.08, 0.12), GOLD, "lid", 8, 5, rot=(0, x * 25, 0))
    sh.blob((0, 0, 0.97), (0.08, 0.08, 0.07), "#ffb400", "lid", 6, 4)
    print(f"RewardBox: {sh.triangles} triangles")
    kit.make_mesh("RewardBox", sh, armature=arm)
    keyer = kit.ClipKeyer(arm, offset_bone="box")
    L = {n: l for n, (l, _) in kit.controller_clips("RewardBox").items()}
    rest = {"box": [("x", 0)], "lid": [("x", -0)], "@box": (0, 0, 0)}
    fr = L["idle_to_spawn"] * kit.FPS
    # Idle: a slow breathing bob. Spawn: falls in, lands on frame 22 with a squash-like
    # tilt, settles. Hover: rattles, the lid peeping. Open: the lid flies back.
    keyer.clip("idle", L["idle"], [
        (0.0, rest), (0.5, {"box": [("y", 2)], "lid": [("x", -0)], "@box": (0, 0, 0.04)})],
        loop=True)
    keyer.clip("idle_to_spawn", L["idle_to_spawn"], [
        (0.0, {"box": [("x", 10)], "@box": (0, 0, 3.0)}),
        (18 / fr, {"box": [("x", -6)], "@box": (0, 0, 0.6)}),
        (22 / fr, {"box": [("x", 0)], "lid": [("x", -8)], "@box": (0, 0, 0)}),
        (25 / fr, {"box": [("y", 4)], "@box": (0, 0, 0.12)}),
        (1.0, rest)])
    keyer.clip("spawn_idle", L["spawn_idle"], [
        (0.0, rest), (0.25, {"box": [("y", 6)], "lid": [("x", -12)], "@box": (0, 0, 0.05)}),
        (0.5, rest), (0.75, {"box": [("y", -6)], "lid": [("x", -6)], "@box": (0, 0, 0.05)})],
        loop=True)
    keyer.clip("open", L["open"], [
        (0.0, rest), (0.15, {"box": [("x", 0)], "lid": [("x", -10)], "@box": (0, 0, -0.05)}),
        (0.35, {"box": [("x", -4)], "lid": [("x", -125)], "@box": (0, 0, 0.15)}),
        (0.55, {"box": [("x", 2)], "lid": [("x", -100)], "@box": (0, 0, 0)}),
        (1.0, {"box": [("x", 0)], "lid": [("x", -110)], "@box": (0, 0, 0)})])
    kit.export_glb(os.path.join(out_dir, "RewardBox.glb"))


def main():
    args = kit.script_args()
    out_dir = os.path.abspath(args[0]) if args else os.path.join(kit.REPO, "data", "Models")
    for name, fn in PROPS.items():
        build_prop(name, fn, out_dir)
    reward_box(out_dir)


if __name__ == "__main__":
    main()
