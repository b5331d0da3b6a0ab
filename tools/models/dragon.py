"""Builds the dragon, data/Models/Dragon.glb: a round, bright cartoon dragon with its own
skeleton (body, a three-joint neck, head and jaw, a mouth joint where the fire leaves, wings of
three joints a side, a four-joint tail, four tucked legs) and its clips.

It hovers: its origin is the middle of its body, as the course scenes place it, and its mouth
joint sits where the fire starts (0, 2.1, 4.0 in the game's frame). The fire clips' lengths
come from data/Animations/Dragon.json; Look and Roar, which it does not list yet, from
NEW_CLIPS.

    blender -b --factory-startup --python tools/models/dragon.py -- [OUT.glb]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

NEW_CLIPS = {"Look": 1.6, "Roar": 1.4}
BUDGETS = (5000, 1500)

RED, DARK, BELLY = "#e0452f", "#b8321f", "#ffd08a"
MEMBRANE, HORN, EYE, PUPIL, SPIKE = "#ff8a3d", "#fff0d0", "#ffe14a", "#2a1a10", "#ffb43b"

# Blender's frame: x the dragon's left, -y its front, z up. The mouth is (0, -4.0, 2.1).
BONES = [
    ("root", None, (0, 0, 0), (0, 0.5, 0)),
    ("body", "root", (0, 1.0, 0), (0, -1.2, 0.1)),
    ("neck1", "body", (0, -1.4, 0.4), (0, -2.1, 1.0)),
    ("neck2", "neck1", (0, -2.1, 1.0), (0, -2.7, 1.55)),
    ("neck3", "neck2", (0, -2.7, 1.55), (0, -3.1, 1.95)),
    ("head", "neck3", (0, -3.1, 1.95), (0, -4.1, 2.2)),
    ("jaw", "head", (0, -3.25, 1.9), (0, -4.0, 1.8)),
    ("mouth", "head", (0, -4.0, 2.1), (0, -4.3, 2.1)),
    ("tail1", "body", (0, 1.6, -0.1), (0, 2.8, -0.3)),
    ("tail2", "tail1", (0, 2.8, -0.3), (0, 3.9, -0.35)),
    ("tail3", "tail2", (0, 3.9, -0.35), (0, 4.9, -0.3)),
    ("tail4", "tail3", (0, 4.9, -0.3), (0, 5.8, -0.15)),
]
for _s, _x in (("L", 1), ("R", -1)):
    BONES += [
        ("wing." + _s, "body", (0.8 * _x, -0.4, 0.75), (2.5 * _x, -0.2, 1.2)),
        ("wingfore." + _s, "wing." + _s, (2.5 * _x, -0.2, 1.2), (4.3 * _x, 0.1, 1.35)),
        ("wingtip." + _s, "wingfore." + _s, (4.3 * _x, 0.1, 1.35), (6.0 * _x, 0.6, 1.1)),
        ("legF." + _s, "body", (0.7 * _x, -0.8, -0.5), (0.75 * _x, -1.0, -1.4)),
        ("legB." + _s, "body", (0.75 * _x, 0.8, -0.5), (0.8 * _x, 1.0, -1.45)),
    ]
J = {name: head for name, _, head, _ in BONES}


def build_mesh(sh, near):
    q = 1 if near else 0
    seg = (8, 16)[q]
    # Body: a plump egg along the length, a cream belly, a row of spikes down the back.
    sh.blob((0, 0.1, 0.05), (1.15, 1.9, 1.05), RED, "body", seg, (6, 10)[q], taper=0.05)
    sh.blob((0, -0.1, -0.3), (0.9, 1.55, 0.8), BELLY, "body", (6, 12)[q], (5, 8)[q])
    if near:
        for i, (y, z, h) in enumerate(((-0.9, 1.0, 0.35), (-0.2, 1.08, 0.42), (0.5, 1.0, 0.38),
                                       (1.2, 0.8, 0.3))):
            sh.lathe((0, y, z - 0.1), (0, y + 0.15, z + h), [(0, 0.16), (1, 0)], SPIKE, "body",
                     seg=6)
    # Neck: three overlapping rolls getting thinner towards the head.
    for bone, r0, r1 in (("neck1", 0.62, 0.5), ("neck2", 0.5, 0.42), ("neck3", 0.42, 0.38)):
        a, b = J[bone], J[{"neck1": "neck2", "neck2": "neck3", "neck3": "head"}[bone]]
        sh.capsule(a, b, r0, r1, RED, bone, seg=(6, 10)[q], caps=(1, 2)[q])
        if near:
            sh.capsule((a[0], a[1], a[2] - r0 * 0.55), (b[0], b[1], b[2] - r1 * 0.55),
                       r0 * 0.55, r1 * 0.55, BELLY, bone, seg=8, caps=1)
    # Head: a round skull and a broad snout, with the jaw below, horns and big eyes.
    sh.blob((0, -3.35, 2.2), (0.62, 0.6, 0.55), RED, "head", (8, 14)[q], (6, 10)[q])
    sh.blob((0, -3.85, 2.08), (0.45, 0.5, 0.3), RED, "head", (8, 12)[q], (5, 8)[q], square=0.8)
    sh.blob((0, -3.72, 1.78), (0.4, 0.55, 0.14), BELLY, "jaw", (6, 10)[q], (4, 6)[q],
            square=0.8)
    if near:
        for x in (0.17, -0.17):  # nostrils
            sh.blob((x, -4.3, 2.22), (0.06, 0.04, 0.04), DARK, "head", 6, 4)
        for x in (0.2, -0.2):  # teeth
            sh.lathe((x, -4.15, 1.96), (x, -4.15, 1.84), [(0, 0.05), (1, 0)], HORN, "head",
                     seg=4)
    for x in (0.32, -0.32):
        sh.lathe((x, -3.15, 2.55), (x * 1.3, -2.5, 3.1), [(0, 0.15), (0.6, 0.08), (1, 0)], HORN,
                 "head", seg=(4, 8)[q])
        sh.blob((x, -3.78, 2.42), (0.17, 0.12, 0.2), EYE, "head", (6, 10)[q], (4, 8)[q])
        if near:
            sh.blob((x * 1.05, -3.89, 2.44), (0.07, 0.04, 0.13), PUPIL, "head", 8, 5)
            sh.blob((x, -3.74, 2.64), (0.2, 0.1, 0.05), DARK, "head", 6, 4, rot=(0, 0, 0))
    # Wings: a bony arm of three joints a side and the membrane between its fingers.
    for s, x in (("L", 1), ("R", -1)):
        w0, w1, w2, w3 = J["wing." + s], J["wingfore." + s], J["wingtip." + s], (
            6.0 * x, 0.6, 1.1)
        sh.capsule(w0, w1, 0.22, 0.16, RED, "wing." + s, seg=(5, 8)[q], caps=(0, 1)[q])
        sh.capsule(w1, w2, 0.16, 0.11, RED, "wingfore." + s, seg=(5, 8)[q], caps=(0, 1)[q])
        sh.capsule(w2, w3, 0.11, 0.05, RED, "wingtip." + s, seg=(4, 6)[q], caps=(0, 1)[q])
        # Membrane panels hang back from the arm and share their edges; near a joint a
        # vertex follows both bones, so the membrane folds instead of tearing.
        spans = [(0.8, "wing." + s), (2.5, "wingfore." + s), (4.3, "wingtip." + s)]

        def membrane_skin(v, spans=spans):
            ax = abs(v.x)
            for (x0, b0), (x1, b1) in zip(spans, spans[1:]):
                if ax < x1 + 0.35:
                    t = min(1.0, max(0.0, (ax - (x1 - 0.35)) / 0.7))
                    return {b0: 1 - t, b1: t}
            return {spans[-1][1]: 1.0}
        edge = [(w0[0], w0[1] + 2.2), (w1[0], w1[1] + 2.0), (w2[0], w2[1] + 1.6),
                (w3[0], w3[1] + 0.1)]
        arm_pts = [(w0[0], w0[1]), (w1[0], w1[1]), (w2[0], w2[1]), (w3[0], w3[1])]
        for i in range(3):
            pts = [arm_pts[i], arm_pts[i + 1], edge[i + 1], edge[i]]
            z = (w0[2] + w1[2] + w2[2]) / 3 - 0.05
            if x < 0:
                pts = pts[::-1]
            sh.prism([(px, -py) for px, py in pts], 0.06, MEMBRANE, membrane_skin,
                     axis_rot=(90, 0, 0), center=(0, 0, z))
    # Tail: thinning rolls ending in a spade.
    prev = None
    for i, bone in enumerate(("tail1", "tail2", "tail3", "tail4")):
        a = J[bone]
        b = J["tail" + str(i + 2)] if i < 3 else (0, 5.8, -0.15)
        r0, r1 = 0.55 - 0.12 * i, 0.43 - 0.12 * i
        sh.capsule(a, b, r0, max(r1, 0.1), RED, bone, seg=(6, 10)[q], caps=(1, 2)[q])
        prev = b
    sh.prism([(-0.45, 0), (0, -0.9), (0.45, 0), (0, 0.2)], 0.1, SPIKE, "tail4",
             axis_rot=(90, 0, 0), center=(0, prev[1] - 0.1, prev[2]))
    # Legs tucked under the belly, with round feet.
    for s, x in (("L", 1), ("R", -1)):
        for bone in ("legF." + s, "legB." + s):
            a = J[bone]
            foot = (a[0] * 1.07, a[1] - 0.2, -1.45)
            sh.capsule(a, foot, 0.3, 0.22, RED, bone, seg=(5, 8)[q], caps=(1, 2)[q])
            sh.blob((foot[0], foot[1] - 0.12, foot[2] - 0.05), (0.26, 0.3, 0.15), DARK, bone,
                    (6, 8)[q], (4, 5)[q])


def clips(lengths):
    L = dict(lengths)
    for k, v in NEW_CLIPS.items():
        L.setdefault(k, v)

    def flap(up, lag=0.0, neck=0.0, head=0.0, jaw=0.0, bob=0.0, tail=0.0, extra=None):
        """A pose: wings raised by `up` degrees (the outer joints trailing by `lag`), the
        neck and head pitched (+ down), the jaw opened, the body raised by `bob` metres."""
        p = {
            # The wing rolls its membrane up to face ahead, where the runners see it.
            "wing.L": [("x", 55), ("y", -up)], "wingfore.L": [("y", -up * 0.6 - lag)],
            "wingtip.L": [("y", -up * 0.4 - lag * 1.5)],
            "neck1": [("x", neck * 0.4)], "neck2": [("x", neck * 0.3)],
            "neck3": [("x", neck * 0.3)], "head": [("x", head)], "jaw": [("x", jaw)],
            "tail1": [("z", tail), ("x", 4)], "tail2": [("z", tail * 1.2)],
            "tail3": [("z", tail * 1.4), ("x", -4)], "tail4": [("z", tail * 1.6)],
            "legF.L": [("x", -25)], "legB.L": [("x", 20)],
            "@body": (0, 0, bob),
        }
        p.update(extra or {})
        return p

    out = []
    out.append(("FlyIdle", L["FlyIdle"], [
        (0.0, flap(35, -8, bob=-0.15, tail=8)), (0.25, flap(10, 8, bob=0.05, tail=0)),
        (0.5, flap(-14, 4, bob=0.2, tail=-8)), (0.75, flap(12, -10, bob=0.0, tail=0))],
        dict(loop=True)))
    idle0 = flap(35, -8, bob=-0.15, tail=8)
    # Wind-up: rears its head back, fills its chest, wings spread high.
    rear = flap(40, 0, neck=-25, head=-20, jaw=10, bob=0.3, tail=0,
                extra={"body": [("x", -8)]})
    out.append(("FlyFireBreathAttack-Start", L["FlyFireBreathAttack-Start"], [
        (0.0, idle0), (0.5, flap(15, 10, neck=-15, head=-10, jaw=5, bob=0.2)),
        (1.0, rear)], {}))
    # The breath: head thrust down at the field, jaw wide, a small shake.
    breath_a = flap(10, 5, neck=20, head=25, jaw=38, bob=0.0, extra={"body": [("x", 6)]})
    breath_b = flap(-5, -5, neck=22, head=22, jaw=34, bob=0.08,
                    extra={"body": [("x", 6)], "neck3": [("x", 6), ("z", 4)]})
    out.append(("FlyFireBreathAttack-Middle", L["FlyFireBreathAttack-Middle"], [
        (0.0, breath_a), (0.25, breath_b), (0.5, breath_a),
        (0.75, merge(breath_b, {"neck3": [("x", 6), ("z", -4)]}))], dict(loop=True)))
    out.append(("FlyFireBreathAttack-End", L["FlyFireBreathAttack-End"], [
        (0.0, breath_a), (0.45, flap(0, 0, neck=5, head=5, jaw=5, bob=-0.05)),
        (1.0, idle0)], {}))
    # Look: the head sweeps the field to one side and the other.
    def look(turn):
        return flap(10, 0, neck=10, head=12, bob=0.0,
                    extra={"neck2": [("x", 3), ("z", turn * 0.4)],
                           "neck3": [("x", 3), ("z", turn * 0.3)],
                           "head": [("x", 12), ("z", turn * 0.4)]})
    out.append(("Look", L["Look"], [
        (0.0, idle0), (0.25, look(35)), (0.45, look(35)), (0.7, look(-35)), (0.85, look(-35)),
        (1.0, idle0)], {}))
    roar = flap(50, -10, neck=-30, head=-25, jaw=45, bob=0.35,
                extra={"body": [("x", -10)], "tail2": [("x", 15)], "tail3": [("x", 15)]})
    out.append(("Roar", L["Roar"], [
        (0.0, idle0), (0.3, roar), (0.45, merge(roar, {"head": [("x", -20), ("z", 6)]})),
        (0.6, merge(roar, {"head": [("x", -25), ("z", -6)]})), (0.75, roar), (1.0, idle0)], {}))
    return out


def merge(a, b):
    out = dict(a)
    out.update(b)
    return out


def main():
    args = kit.script_args()
    out = os.path.abspath(args[0]) if args else os.path.join(kit.REPO, "data", "Models",
                                                             "Dragon.glb")
    kit.reset_scene()
    arm = kit.make_armature("Dragon", BONES)
    for lod, budget in enumerate(BUDGETS):
        sh = kit.Shapes()
        build_mesh(sh, near=lod == 0)
        if sh.triangles > budget:
            raise SystemExit(f"Dragon Body_LOD{lod}: {sh.triangles} triangles, over {budget}")
        print(f"Dragon Body_LOD{lod}: {sh.triangles} triangles")
        kit.make_mesh(f"Body_LOD{lod}", sh, armature=arm)
    keyer = kit.ClipKeyer(arm, offset_bone="body")
    lengths = {n: l for n, (l, _) in kit.controller_clips("Dragon").items()}
    for name, length, keys, options in clips(lengths):
        keyer.clip(name, length, keys, **options)
    kit.export_glb(out)


if __name__ == "__main__":
    main()
