"""Builds the fifteen runner models, data/Models/Runners/<Name>.glb.

Five kinds of three tiers each. A kind has its own build and outline (the plain runner's
cap and bare arms, the thrower's pointed hood and dagger, the tank's broad frame, helmet and
shield, the sprinter's swept-back hair and big shoes, the swordsman's cape and blade); its
tiers change the colours, the trims and the accessories. Every file carries the shared
skeleton (kit.HUMANOID), two meshes on it (Body_LOD0 near, Body_LOD1 far and for the shadow
map) and every runner clip (runner_clips.py).

    blender -b --factory-startup --python tools/models/runners.py -- [OUT_DIR] [Name ...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from mathutils import Vector  # noqa: E402
import runner_clips  # noqa: E402
from kit import blend  # noqa: E402

LOD0_BUDGET, LOD1_BUDGET = 1200, 300

# Detail of each part at the two levels: (sides, rings).
DETAIL = [
    dict(head=(10, 7), torso=(10, 6), pelvis=(8, 4), limb=6, limb_caps=1, hand=(6, 3),
         shoe=(8, 4), eye=(6, 3), small=(6, 4), trim=8, near=True, shell=(10, 7)),
    dict(head=(6, 4), torso=(6, 4), pelvis=None, limb=4, limb_caps=0, hand=None,
         shoe=(4, 3), eye=None, small=(4, 3), trim=4, near=False, shell=(6, 3)),
]
HEAD = Vector((0, 0, 1.56))

SKIN_TONES = ["#f6cfae", "#e2a77f", "#b9794f", "#8a5534", "#f1c199"]


def look(**kw):
    base = dict(skin=SKIN_TONES[0], shirt="#ffffff", trim="#e33d3d", pants="#3a6fd8",
                shoe="#e04040", sole="#ffffff", hair="#5a3a22", sock="#ffffff", eye="#2a1e1a",
                width=1.0, arm=1.0, leg=1.0, sleeves="short", hair_style="short")
    base.update(kw)
    return base


def J(name):
    return kit.JOINT[name]


def hairline(style, hair, skin):
    """A head colouring: hair over the top and the back of the head, the face left bare."""
    def paint(c):
        q = c - HEAD
        if style == "none":
            return skin
        front = q.y < -0.05
        if style == "bowl":  # straight fringe low over the brow, down to the ears
            return hair if q.z > (0.06 if front else -0.06) else skin
        if style == "long":
            return hair if q.z > (0.1 if front else -0.2) else skin
        return hair if q.z > (0.1 if front else -0.1 if q.y > 0.04 else 0.02) else skin
    return paint


def body(sh, lk, d):
    """The figure every kind shares: head, torso, hips, arms and legs, each part on its bone."""
    w, a, lg = lk["width"], lk["arm"], lk["leg"]
    skin = lk["skin"]
    # Head: a big round head reads at phone size; the eyes sit low on the face.
    sh.blob(HEAD, (0.22, 0.205, 0.215), hairline(lk["hair_style"], lk["hair"], skin), "head",
            *d["head"])
    if d["eye"]:
        for x in (0.075, -0.075):
            sh.blob((x, -0.183, 1.54), (0.032, 0.03, 0.047), lk["eye"], "head", *d["eye"])
        if not lk.get("masked"):  # a small smile under the eyes
            sh.blob((0, -0.19, 1.465), (0.04, 0.02, 0.014), "#8a3b2e", "head", *d["eye"])
    # Torso and hips: a soft bean, wider in the tank. Far away the torso reaches down over
    # the hips by itself.
    if d["pelvis"]:
        sh.blob((0, 0.0, 1.09), (0.21 * w, 0.155 * (0.8 + 0.2 * w), 0.22), lk["shirt"],
                blend(("spine", 1.0), ("chest", 1.16)), *d["torso"], square=0.8,
                taper=-0.1 * w)
        sh.blob((0, 0.0, 0.84), (0.185 * w, 0.145 * (0.8 + 0.2 * w), 0.12), lk["pants"],
                "hips", *d["pelvis"], square=0.75)
    else:
        def two_tone(c):
            return lk["shirt"] if c.z > 0.93 else lk["pants"]
        def skin_rule(v):
            if v.z < 0.95:
                return {"hips": 1.0}
            return blend(("spine", 1.0), ("chest", 1.16))(v)
        sh.blob((0, 0.0, 1.04), (0.21 * w, 0.155 * (0.8 + 0.2 * w), 0.3), two_tone,
                skin_rule, *d["torso"], square=0.8, taper=-0.1 * w)
    for s, x in (("L", 1), ("R", -1)):
        sleeve = lk["shirt"] if lk["sleeves"] != "none" else skin
        sh.capsule((x * 0.19 * w, 0, 1.24), (x * (0.42 + 0.02 * (w - 1)), 0, 1.24), 0.07 * a,
                   0.063 * a, sleeve, "upperarm." + s, seg=d["limb"], caps=d["limb_caps"])
        fore = lk["shirt"] if lk["sleeves"] == "long" else skin
        sh.capsule((x * 0.45, 0, 1.24), (x * 0.62, 0, 1.24), 0.06 * a, 0.055 * a, fore,
                   "forearm." + s, seg=d["limb"], caps=d["limb_caps"])
        if d["hand"]:
            sh.blob((x * 0.7, 0, 1.24), (0.078 * a, 0.066 * a, 0.072 * a), skin, "hand." + s,
                    *d["hand"])
        sh.capsule((x * 0.115, 0, 0.78), (x * 0.12, 0, 0.47), 0.1 * lg, 0.085 * lg,
                   lk["pants"], "thigh." + s, seg=d["limb"], caps=d["limb_caps"])
        sh.capsule((x * 0.12, 0, 0.43), (x * 0.12, 0, 0.16), 0.075 * lg, 0.066 * lg,
                   lk["sock"] if lk.get("socks") else skin, "shin." + s, seg=d["limb"],
                   caps=d["limb_caps"])


def shoes(sh, lk, d, size=1.0, wings=None):
    """A pair of rounded shoes with a pale sole; `wings` adds little wings at the heels."""
    def paint(c):
        return lk["sole"] if c.z < 0.035 * size else lk["shoe"]
    for s, x in (("L", 1), ("R", -1)):
        sh.blob((x * 0.12, -0.05 * size, 0.08 * size), (0.088 * size, 0.145 * size,
                0.08 * size), paint, "foot." + s, *d["shoe"], square=0.7)
        if wings and d["near"]:
            sh.prism([(0, 0), (0.12, 0.05), (0.1, 0.1), (0.05, 0.07), (0.0, 0.05)], 0.015, wings,
                     "foot." + s, axis_rot=(0, 0, 90 if x > 0 else -90),
                     center=(x * (0.12 + 0.07 * size), 0.06, 0.07 * size))


# ---- the five kinds -----------------------------------------------------------------------------

def common(sh, lk, d, tier):
    body(sh, lk, d)
    shoes(sh, lk, d)
    if tier == 1:  # a tuft of hair
        if d["near"]:
            sh.blob((0.02, -0.12, 1.76), (0.06, 0.05, 0.04), lk["hair"], "head", *d["small"],
                    rot=(30, 0, 0))
    if tier >= 2:  # a cap with its peak, wristbands
        sh.blob((0, 0.015, 1.64), (0.228, 0.222, 0.17), lk["cap"], "head", *d["shell"],
                top_cut=0.98)
        sh.blob((0, -0.2, 1.63), (0.15, 0.11, 0.025), lk["trim"], "head", *d["small"],
                rot=(-8, 0, 0))
        if d["near"]:
            for s, x in (("L", 1), ("R", -1)):
                sh.lathe((x * 0.6, 0, 1.24), (x * 0.64, 0, 1.24), [(0, 0.054), (1, 0.054)],
                         lk["trim"], "forearm." + s, seg=d["trim"])
    if tier == 3 and d["near"]:  # a ponytail out of the cap and a race bib
        sh.capsule((0, 0.2, 1.62), (0, 0.3, 1.42), 0.06, 0.035, lk["hair"], "head", seg=6)
        sh.box((0, -0.15, 1.12), (0.2, 0.02, 0.14), "#ffffff", "chest", rot=(-8, 0, 0))
        sh.box((0, -0.162, 1.12), (0.08, 0.01, 0.07), lk["trim"], "chest", rot=(-8, 0, 0))


def thrower(sh, lk, d, tier):
    lk = dict(lk, masked=tier == 3)
    body(sh, lk, d)
    shoes(sh, lk, d, size=0.95)
    # The hood: a shell round the head whose point falls back behind it.
    sh.blob((0, 0.02, 1.585), (0.24, 0.228, 0.232), lk["hood"], "head", *d["shell"],
            rot=(-10, 0, 0), open_where=lambda c: c.y < -0.08 and 1.38 < c.z < 1.68)
    sh.lathe((0, 0.12, 1.7), (0, 0.46, 1.95), [(0, 0.12), (0.6, 0.06), (1, 0)], lk["hood"],
             "head", seg=d["trim"] if d["near"] else 4)
    if tier == 1 and d["near"]:  # a circus bell at the tip, diamonds on the vest
        sh.blob((0, 0.47, 1.96), (0.045, 0.045, 0.045), lk["trim"], "head", *d["small"])
        for x in (-0.08, 0.08):
            sh.blob((x, -0.14, 1.1), (0.05, 0.012, 0.07), lk["trim"], "chest", 4, 3, square=1)
    if tier >= 2 and d["near"]:  # a sash round the waist and a scarf tail
        sh.blob((0, 0.0, 0.93), (0.2, 0.145, 0.04), lk["trim"], "hips", *d["small"])
        if d["near"]:
            sh.prism([(-0.05, 0), (0.05, 0), (0.09, -0.32), (0.0, -0.36)], 0.02, lk["trim"],
                     "chest", axis_rot=(20, 0, 0), center=(0.06, 0.15, 1.28))
    if tier == 3 and d["near"]:  # a mask over the mouth and gold trim on the hood
        sh.blob((0, -0.1, 1.49), (0.18, 0.12, 0.08), lk["hood"], "head", 8, 4)
        sh.blob((0, 0.47, 1.96), (0.045, 0.045, 0.045), lk["gold"], "head", *d["small"])
    # The dagger, in the right hand (its socket prop.R), pointing ahead and down so that it
    # shows beside the hand from the front.
    hand = J("prop.R")
    blade = lk.get("blade", "#dfe6ee")
    sh.box((hand.x, hand.y - 0.25, hand.z), (0.05, 0.34, 0.016), blade, "prop.R")
    sh.box((hand.x, hand.y - 0.08, hand.z), (0.16, 0.035, 0.035), lk["gold"], "prop.R")
    if d["near"]:
        sh.lathe((hand.x, hand.y - 0.42, hand.z), (hand.x, hand.y - 0.48, hand.z),
                 [(0, 0.025), (1, 0)], blade, "prop.R", seg=4)
    sh.turn("prop.R", [("x", 50)], hand)


def tank(sh, lk, d, tier):
    lk = dict(lk, width=1.35, arm=1.3, leg=1.2)
    body(sh, lk, d)
    shoes(sh, lk, d, size=1.1)
    # Shoulder pads make the frame broad (near only: far away the wide frame shows it).
    for s, x in (("L", 1), ("R", -1)) if d["near"] else ():
        sh.blob((x * 0.27, 0, 1.29), (0.11, 0.11, 0.08), lk["trim"], "upperarm." + s, 6, 3)
    if tier == 1:  # a cooking pot for a helmet, with handles
        sh.lathe((0, 0, 1.86), (0, 0, 1.6), [(0, 0.2), (1, 0.245)], lk["helmet"], "head",
                 seg=d["trim"] + 2 if d["near"] else 6)
        if d["near"]:
            for x in (0.25, -0.25):
                sh.blob((x, 0, 1.78), (0.04, 0.02, 0.02), "#3a3a3a", "head", 4, 3)
    else:  # a round helmet with a rim and, for the fortress, a plume
        sh.blob((0, 0.01, 1.63), (0.24, 0.235, 0.21), lk["helmet"], "head", *d["shell"],
                top_cut=0.99)
        if d["near"]:
            sh.lathe((0, 0.0, 1.63), (0, 0.0, 1.59), [(0, 0.255), (1, 0.255)], lk["trim"],
                     "head", seg=d["trim"] + 2)
        if tier == 3 and d["near"]:
            sh.capsule((0, 0.02, 1.86), (0, 0.22, 1.9), 0.05, 0.03, lk["plume"], "head",
                       seg=d["small"][0])
    # The shield, on the left forearm (its socket prop.L), facing out to the side and half
    # ahead, so that it shows from the front too.
    p = J("prop.L")
    if tier == 1:  # a pot lid with a knob
        sh.lathe((p.x - 0.1, 0, p.z + 0.06), (p.x - 0.1, 0, p.z + 0.1),
                 [(0, 0.24), (0.6, 0.22), (1, 0.04)], lk["shield"], "prop.L",
                 seg=12 if d["near"] else 6)
        if d["near"]:
            sh.blob((p.x - 0.1, 0, p.z + 0.12), (0.04, 0.04, 0.03), "#3a3a3a", "prop.L", 6, 3)
    else:  # a heater shield, bigger and trimmed for the fortress
        s = 1.0 if tier == 2 else 1.25
        outline = [(-0.2 * s, 0.22 * s), (0.2 * s, 0.22 * s), (0.21 * s, -0.02 * s),
                   (0.12 * s, -0.2 * s), (0, -0.3 * s), (-0.12 * s, -0.2 * s),
                   (-0.21 * s, -0.02 * s)]
        sh.prism(outline, 0.05, lk["shield"], "prop.L", axis_rot=(90, 0, 90),
                 center=(p.x - 0.1, 0, p.z + 0.07))
        if d["near"]:
            sh.box((p.x - 0.1, 0, p.z + 0.1), (0.06 * s, 0.34 * s, 0.015), lk["trim"],
                   "prop.L", rot=(0, 0, 0))
            sh.box((p.x - 0.1, -0.02 * s, p.z + 0.1), (0.3 * s, 0.06 * s, 0.015), lk["trim"],
                   "prop.L")
    sh.turn("prop.L", [("x", 45)], (p.x, 0, 1.24))


def runner(sh, lk, d, tier):
    lk = dict(lk, leg=0.95)
    body(sh, lk, d)
    # The sprinter's shoes are the skill: big, bright, winged at the top tiers.
    shoes(sh, lk, d, size=1.45, wings=lk.get("wings"))
    # Hair swept back in spikes.
    spikes = [(0.0, 1.76, 0.12), (0.1, 1.72, 0.1), (-0.1, 1.72, 0.1)]
    if tier >= 2:
        spikes += [(0.05, 1.66, 0.22), (-0.05, 1.66, 0.22)]
    for x, z, y in spikes:
        sh.lathe((x, y, z), (x * 1.3, y + 0.22, z + 0.06), [(0, 0.07), (1, 0)], lk["hair"],
                 "head", seg=5 if d["near"] else 3)
    if d["near"]:  # a headband
        sh.lathe((0, 0, 1.66), (0, 0, 1.62), [(0, 0.222), (1, 0.222)], lk["trim"], "head",
                 seg=10)
        if tier == 2:  # racing stripes
            for x in (0.06, -0.06):
                sh.box((x, -0.158, 1.12), (0.035, 0.012, 0.2), lk["trim"], "chest")
    if tier == 3 and d["near"]:  # a lightning bolt on the chest
        y, z = -0.172, 1.12
        for outline in ([(-0.05, 0.0), (0.02, 0.0), (0.06, 0.1), (-0.01, 0.1)],
                        [(-0.03, 0.025), (-0.04, -0.11), (0.05, 0.025)]):
            sh.panel([(x, y, z + dz) for x, dz in outline], lk["gold"], "chest")


def swordman(sh, lk, d, tier):
    lk = dict(lk, hair_style="bowl" if tier == 1 else "short")
    body(sh, lk, d)
    shoes(sh, lk, d)
    # The cape, from the shoulders down the back.
    sh.prism([(-0.2, 0.0), (0.2, 0.0), (0.26, -0.62), (-0.26, -0.62)], 0.025, lk["cape"],
             blend(("spine", 0.9), ("chest", 1.2)), axis_rot=(14, 0, 0),
             center=(0, 0.2, 1.3))
    if d["near"]:
        sh.blob((0, 0.0, 0.94), (0.175, 0.14, 0.035), lk["belt"], "hips", *d["small"])
    if tier == 2:  # a wide hat with a feather
        sh.blob((0, 0, 1.72), (0.33, 0.31, 0.03), lk["hat"], "head", *d["shell"])
        sh.blob((0, 0.01, 1.78), (0.17, 0.16, 0.09), lk["hat"], "head",
                *(d["small"] if d["near"] else (4, 2)))
        if d["near"]:
            sh.capsule((0.12, 0.05, 1.8), (0.22, 0.25, 1.98), 0.035, 0.012, lk["feather"],
                       "head", seg=5)
    elif tier == 3:  # a topknot and a gold headband
        sh.blob((0, 0.06, 1.82), (0.07, 0.07, 0.08), lk["hair"], "head", *d["small"])
        if d["near"]:
            sh.lathe((0, 0, 1.66), (0, 0, 1.62), [(0, 0.222), (1, 0.222)], lk["gold"], "head",
                     seg=10)
    # The sword, in the right hand (prop.R), held pointing ahead and down at rest.
    p = J("prop.R")
    length = {1: 0.62, 2: 0.72, 3: 0.86}[tier]
    sh.box((p.x, p.y - 0.12 - length / 2, p.z + 0.02), (0.05, length, 0.014), lk["blade"],
           "prop.R", rot=(-8, 0, 0))
    sh.box((p.x, p.y - 0.09, p.z), (0.18, 0.03, 0.035), lk["guard"], "prop.R")
    if d["near"]:
        sh.blob((p.x, p.y + 0.07, p.z), (0.025, 0.025, 0.025), lk["guard"], "prop.R", 4, 3)
    sh.turn("prop.R", [("x", 50)], p)


KINDS = {"Common": common, "Thrower": thrower, "Tank": tank, "Runner": runner,
         "Swordman": swordman}

LOOKS = {
    "Common1": look(shirt="#f3f1ea", pants="#3d74d9", shoe="#e5484d", trim="#e5484d",
                    socks=True),
    "Common2": look(skin=SKIN_TONES[2], shirt="#3fb86a", pants="#2d3a55", shoe="#f2f2f2",
                    sole="#3fb86a", trim="#ffffff", cap="#2f8f52", hair="#1f1a18",
                    socks=True),
    "Common3": look(skin=SKIN_TONES[1], shirt="#8f5ad9", pants="#2b2440", shoe="#f2c230",
                    sole="#ffffff", trim="#f2c230", cap="#f2c230", hair="#c2572b",
                    sleeves="none", socks=True),
    "Thrower1": look(shirt="#e0403a", pants="#f2c230", hood="#e0403a", trim="#f2c230",
                     gold="#f2c230", shoe="#7a3b1f", sole="#f2c230"),
    "Thrower2": look(skin=SKIN_TONES[3], shirt="#1fb3a6", pants="#1d4e5c", hood="#1fb3a6",
                     trim="#ff5fa2", gold="#f2c230", shoe="#ff5fa2", sole="#ffffff",
                     sleeves="long"),
    "Thrower3": look(skin=SKIN_TONES[1], shirt="#4b2d73", pants="#2a1a40", hood="#3a2260",
                     trim="#e23b4a", gold="#f2c230", shoe="#2a1a40", sole="#e23b4a",
                     sleeves="long", blade="#bfe9ff"),
    "Tank1": look(skin=SKIN_TONES[2], shirt="#c79a5b", pants="#6b5238", shoe="#5a3d27",
                  sole="#c79a5b", trim="#8f6b45", helmet="#9aa3ad", shield="#b8c0c8"),
    "Tank2": look(skin=SKIN_TONES[0], shirt="#3569c9", pants="#2d3443", shoe="#3a3f4a",
                  sole="#9aa3ad", trim="#c9d1da", helmet="#aab3bd", shield="#2f5fb8",
                  sleeves="long"),
    "Tank3": look(skin=SKIN_TONES[3], shirt="#c83a3a", pants="#3a2a2a", shoe="#3a2a2a",
                  sole="#f2c230", trim="#f2c230", helmet="#f2c230", shield="#c83a3a",
                  plume="#ffffff", sleeves="long"),
    "Runner1": look(skin=SKIN_TONES[1], shirt="#ff7a1a", pants="#ffffff", shoe="#ffffff",
                    sole="#ff7a1a", trim="#ffffff", hair="#2a211d"),
    "Runner2": look(skin=SKIN_TONES[4], shirt="#2aa6ff", pants="#1c3f73", shoe="#2aa6ff",
                    sole="#ffffff", trim="#ffffff", hair="#f5f5f5", wings="#ffffff"),
    "Runner3": look(skin=SKIN_TONES[2], shirt="#1e1e28", pants="#1e1e28", shoe="#f2c230",
                    sole="#1e1e28", trim="#f2c230", gold="#f2c230", hair="#f2c230",
                    wings="#fff3b0"),
    "Swordman1": look(shirt="#6aa84f", pants="#6b4a2b", shoe="#5a3d27", sole="#c79a5b",
                      cape="#8a5a2b", belt="#5a3d27", hair="#a0612b", blade="#c08a4a",
                      guard="#7a5030"),
    "Swordman2": look(skin=SKIN_TONES[1], shirt="#f2f2f2", pants="#2d2d3a", shoe="#2d2d3a",
                      sole="#c83a3a", cape="#c83a3a", belt="#2d2d3a", hair="#3a2a1f",
                      hat="#c83a3a", feather="#f2c230", blade="#e6edf3", guard="#f2c230",
                      sleeves="long"),
    "Swordman3": look(skin=SKIN_TONES[3], shirt="#1f3270", pants="#152045", shoe="#152045",
                      sole="#f2c230", cape="#f2c230", belt="#f2c230", hair="#151515",
                      gold="#f2c230", blade="#9ff0ff", guard="#f2c230", sleeves="long"),
}


def build(name, out_dir):
    kind, tier = name[:-1], int(name[-1])
    kit.reset_scene()
    arm = kit.make_armature(name, kit.HUMANOID)
    for lod, budget in enumerate((LOD0_BUDGET, LOD1_BUDGET)):
        sh = kit.Shapes()
        KINDS[kind](sh, LOOKS[name], DETAIL[lod], tier)
        # A big head reads at phone size: it and all it wears grow from the neck up.
        sh.grow("head", 1.14, (0, 0, 1.36))
        if sh.triangles > budget:
            raise SystemExit(f"{name} Body_LOD{lod}: {sh.triangles} triangles, over {budget}")
        print(f"{name} Body_LOD{lod}: {sh.triangles} triangles")
        kit.make_mesh(f"Body_LOD{lod}", sh, armature=arm)
    keyer = kit.ClipKeyer(arm)
    lengths = {n: l for n, (l, _) in kit.controller_clips("Runner").items()}
    for clip, length, keys, options in runner_clips.clips(lengths):
        keyer.clip(clip, length, keys, **options)
    kit.export_glb(os.path.join(out_dir, name + ".glb"))


def main():
    args = kit.script_args()
    out_dir = args[0] if args else os.path.join(kit.REPO, "data", "Models", "Runners")
    names = args[1:] or list(LOOKS)
    for name in names:
        build(name, os.path.abspath(out_dir))


if __name__ == "__main__":
    main()
