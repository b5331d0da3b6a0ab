"""The runners' clips, keyed on the shared humanoid skeleton.

Lengths come from data/Animations/Runner.json (the game's events sit on frames of those
lengths); the clips it does not list yet (sprint, burn) take theirs from NEW_CLIPS. Poses are
written as kit.ClipKeyer reads them: rotations about the parent's rest axes (x the left, y the
back, z up), both sides in the left side's convention. Reminders for reading them:
- legs and arms hanging down swing forwards with -x; a shin or a forearm bends with +x / -z;
- the spine and the head lean forwards with +x, turn to the left with +z, lean left with +y;
- an arm in the rest T-pose hangs down with +y about 72 degrees.

Event frames the poses meet (Runner.json): run's feet strike on frames 4 (right) and 13 (left)
of 18; attack's hands reach out on frame 6 and pull back after 14; throw lets go on 11; slide
sweeps from 5 to 20; landing touches down on 44; fall hits the ground on 12.
"""
import math

import kit

# Clips the controller does not list yet: length (s) at kit.FPS.
NEW_CLIPS = {"sprint": 0.5, "burn": 1.6}

ARM_DOWN = 74


def stand(arm=ARM_DOWN, elbow=12, extra=None):
    p = {
        "upperarm.L": [("y", arm), ("x", -4)],
        "forearm.L": [("z", -elbow)],
        "hand.L": [("x", 0)],
        "thigh.L": [("x", 0)],
        "shin.L": [("x", 0)],
    }
    p.update(extra or {})
    return p


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def idle_keys():
    a = stand(extra={"chest": [("x", -1.5)], "head": [("x", 2)], "@hips": (0, 0, 0)})
    b = stand(arm=ARM_DOWN - 3, elbow=16,
              extra={"chest": [("x", 2)], "head": [("x", -2), ("y", 3)], "spine": [("y", 1)],
                     "@hips": (0, 0, -0.012)})
    return [(0.0, a), (0.5, b)]


def stride(phase, reach=44, lean=16, arm_swing=55, knee=95, bob=0.04, elbow=85, twist=10):
    """A running pose at `phase` (0..1), the right foot striking at phase 0."""
    f = 2 * math.pi * phase
    c, s = math.cos(f), math.sin(f)
    # Right leg forwards at the strike; the left one mirrors half a cycle later.
    def leg(sign_c, sign_s):
        swing = -reach * sign_c * c - 6
        lift = 12 + knee * max(0.0, -sign_s * s) ** 1.3
        return swing, lift
    r_th, r_sh = leg(1, 1)
    l_th, l_sh = leg(-1, -1)
    return {
        "@hips": (0, 0, -bob + bob * 1.3 * s * s),
        "hips": [("z", 6 * c)],
        "spine": [("x", lean * 0.6)],
        "chest": [("x", lean * 0.4), ("z", -twist * c)],
        "head": [("x", -lean * 0.7), ("z", twist * 0.6 * c)],
        "thigh.R": [("x", r_th)],
        "shin.R": [("x", r_sh)],
        "foot.R": [("x", 8 * max(0.0, s))],
        "thigh.L": [("x", l_th)],
        "shin.L": [("x", l_sh)],
        "foot.L": [("x", 8 * max(0.0, -s))],
        # The left arm swings forwards with the right leg.
        "upperarm.L": [("y", 70), ("x", -arm_swing * c - 5)],
        "forearm.L": [("z", -elbow - 10 * c)],
        "upperarm.R": [("y", 70), ("x", arm_swing * c - 5)],
        "forearm.R": [("z", -elbow + 10 * c)],
    }


def cycle_keys(length, strike_frame, count=12, **kw):
    """Keys of a running cycle, the right foot striking on `strike_frame`."""
    strike = strike_frame / (length * kit.FPS)
    return [(i / count, stride(i / count - strike, **kw)) for i in range(count)]


# Lying face down, as a fall or a death leaves a runner: the body pitched onto its front
# about the hips, which drop to the floor.
def prone(head_turn=55, arms="bent", knee=25):
    p = {
        "hips": [("x", 88)],
        "@hips": (0, 0.05, -0.66),
        "spine": [("x", 4)],
        "chest": [("x", -6), ("y", 4)],
        "head": [("x", -30), ("z", head_turn)],
        "thigh.L": [("x", 4), ("y", 6)],
        "shin.L": [("x", knee)],
        "foot.L": [("x", 35)],
        "thigh.R": [("x", -2), ("y", 10)],
        "shin.R": [("x", knee + 20)],
        "foot.R": [("x", 35)],
    }
    if arms == "bent":  # hands by the head, elbows out
        p.update({"upperarm.L": [("y", 8), ("z", 40)], "forearm.L": [("z", -110)],
                  "upperarm.R": [("y", 20), ("z", 10)], "forearm.R": [("z", -40)]})
    else:  # arms along the sides
        p.update({"upperarm.L": [("y", 80), ("x", 10)], "forearm.L": [("z", -20)],
                  "upperarm.R": [("y", 75), ("x", 5)], "forearm.R": [("z", -35)]})
    return p


def supine():
    """Lying on the back, knees up a little, arms out and bent."""
    return {
        "hips": [("x", -86)],
        "@hips": (0, -0.02, -0.68),
        "spine": [("x", -3)],
        "chest": [("y", -4)],
        "head": [("x", 18), ("z", -40)],
        "thigh.L": [("x", -28), ("y", 8)],
        "shin.L": [("x", 50)],
        "foot.L": [("x", 10)],
        "thigh.R": [("x", -8), ("y", 14)],
        "shin.R": [("x", 18)],
        "upperarm.L": [("y", 25), ("x", -20)],
        "forearm.L": [("z", -60)],
        "upperarm.R": [("y", 45), ("x", 10)],
        "forearm.R": [("z", -30)],
    }


def curled_side():
    """Lying on the left side, curled up."""
    return {
        "hips": [("y", 86), ("z", 10)],
        "@hips": (0.12, 0, -0.6),
        "spine": [("x", 25)],
        "chest": [("x", 15)],
        "head": [("x", 20), ("y", -20)],
        "thigh.L": [("x", -55)],
        "shin.L": [("x", 80)],
        "thigh.R": [("x", -40)],
        "shin.R": [("x", 95)],
        "foot.L": [("x", 20)],
        "upperarm.L": [("y", 30), ("x", -70)],
        "forearm.L": [("z", -70)],
        "upperarm.R": [("y", 60), ("x", -45)],
        "forearm.R": [("z", -80)],
    }


def kneel(lean=15):
    """On both knees, sitting back a little."""
    return {
        "@hips": (0, 0.08, -0.40),
        "spine": [("x", lean)],
        "thigh.L": [("x", -20)],
        "shin.L": [("x", 110)],
        "foot.L": [("x", 40)],
        "thigh.R": [("x", -15)],
        "shin.R": [("x", 105)],
        "foot.R": [("x", 40)],
        "upperarm.L": [("y", 68), ("x", -25)],
        "forearm.L": [("z", -40)],
    }


def clips(lengths):
    """[(name, length, keys, options)] of every runner clip."""
    L = dict(lengths)
    for name, length in NEW_CLIPS.items():
        L.setdefault(name, length)
    out = []

    out.append(("idle", L["idle"], idle_keys(), dict(loop=True)))
    out.append(("run", L["run"], cycle_keys(L["run"], 4), dict(loop=True, linear=True)))
    out.append(("sprint", L["sprint"],
                cycle_keys(L["sprint"], 3, reach=55, lean=26, arm_swing=70, knee=115, bob=0.05,
                           elbow=95, twist=12), dict(loop=True, linear=True)))

    # Dropped onto the grid from high up: arms up and legs apart in the air, touching down
    # on frame 44 in a deep squat, then up into the idle pose.
    fr = L["landing"] * kit.FPS
    air1 = {"upperarm.L": [("y", -35), ("x", -10)], "forearm.L": [("z", -25)],
            "thigh.L": [("x", -25), ("y", -12)], "shin.L": [("x", 40)],
            "thigh.R": [("x", 15), ("y", -12)], "shin.R": [("x", 55)],
            "spine": [("x", -6)], "head": [("x", -15)]}
    air2 = merge(air1, {"upperarm.L": [("y", -15), ("x", -25)], "thigh.L": [("x", -40)],
                        "shin.L": [("x", 60)], "thigh.R": [("x", -30)], "shin.R": [("x", 60)],
                        "spine": [("x", 8)], "head": [("x", 0)]})
    squat = {"@hips": (0, 0.06, -0.30), "spine": [("x", 28)], "head": [("x", -25)],
             "thigh.L": [("x", -70), ("y", -8)], "shin.L": [("x", 105)], "foot.L": [("x", -35)],
             "upperarm.L": [("y", 40), ("x", -40)], "forearm.L": [("z", -30)]}
    out.append(("landing", L["landing"], [
        (0.0, air1), (0.35, merge(air1, {"upperarm.L": [("y", -45), ("x", 10)]})),
        (38 / fr, air2), (44 / fr, squat),
        (49 / fr, merge(stand(), {"@hips": (0, 0, -0.05), "spine": [("x", 6)],
                                  "upperarm.L": [("y", 55)]})),
        (1.0, idle_keys()[0][1])], {}))

    # Knocked flat: a stagger back, a dive onto the front (on the ground by frame 12), a
    # slide on the belly, then lying still until "standup" takes over.
    fr = L["fall"] * kit.FPS
    stagger = {"spine": [("x", -18)], "chest": [("x", -10)], "head": [("x", -25)],
               "upperarm.L": [("y", 20), ("x", 30)], "forearm.L": [("z", -30)],
               "thigh.L": [("x", 10)], "thigh.R": [("x", -25)], "shin.R": [("x", 30)],
               "@hips": (0, 0.04, 0.03)}
    dive = {"hips": [("x", 55)], "@hips": (0, 0.02, -0.35), "spine": [("x", 10)],
            "head": [("x", -35)], "upperarm.L": [("y", 10), ("x", -90)],
            "forearm.L": [("z", -20)], "thigh.L": [("x", 20)], "shin.L": [("x", 30)],
            "thigh.R": [("x", 5)], "shin.R": [("x", 60)]}
    down = prone(head_turn=50)
    out.append(("fall", L["fall"], [
        (0.0, stand()), (3 / fr, stagger), (8 / fr, dive),
        (12 / fr, merge(down, {"@hips": (0, 0.05, -0.63), "head": [("x", -40), ("z", 30)]})),
        (16 / fr, merge(down, {"head": [("x", -25), ("z", 45)]})), (1.0, down)], {}))

    # Up from lying face down: hands under the shoulders, onto the knees, onto one foot, up.
    push = {"hips": [("x", 70)], "@hips": (0, 0.1, -0.5), "spine": [("x", 5)],
            "head": [("x", -25)], "upperarm.L": [("y", 74), ("x", -75)],
            "forearm.L": [("z", -15)], "thigh.L": [("x", -20)], "shin.L": [("x", 100)],
            "thigh.R": [("x", -25)], "shin.R": [("x", 105)], "foot.L": [("x", 30)]}
    onknee = {"@hips": (0, 0.05, -0.34), "spine": [("x", 20)], "head": [("x", -10)],
              "thigh.L": [("x", -85)], "shin.L": [("x", 90)], "foot.L": [("x", -5)],
              "thigh.R": [("x", 5)], "shin.R": [("x", 95)], "foot.R": [("x", 40)],
              "upperarm.L": [("y", 72), ("x", -35)], "forearm.L": [("z", -50)],
              "upperarm.R": [("y", 70), ("x", -10)], "forearm.R": [("z", -20)]}
    out.append(("standup", L["standup"], [
        (0.0, prone(head_turn=50)), (0.25, push), (0.55, onknee),
        (0.8, merge(stand(), {"@hips": (0, 0, -0.06), "spine": [("x", 10)],
                              "thigh.L": [("x", -20)], "shin.L": [("x", 25)]})),
        (1.0, idle_keys()[0][1])], {}))

    # A two-handed shove: wind up, hands out on frame 6, held to 14, back to standing.
    fr = L["attack"] * kit.FPS
    wind = {"spine": [("x", -10), ("z", 10)], "chest": [("x", -6)],
            "upperarm.L": [("y", 60), ("x", 25)], "forearm.L": [("z", -100)],
            "thigh.L": [("x", -10)], "thigh.R": [("x", 15)], "shin.R": [("x", 20)],
            "@hips": (0, 0.02, -0.04)}
    shove = {"spine": [("x", 22)], "chest": [("x", 8)], "head": [("x", -20)],
             "upperarm.L": [("y", 78), ("x", -98), ("z", -12)], "forearm.L": [("z", -8)],
             "hand.L": [("z", 40)],
             "thigh.L": [("x", -45)], "shin.L": [("x", 35)], "thigh.R": [("x", 25)],
             "shin.R": [("x", 15)], "foot.R": [("x", 25)], "@hips": (0, 0, -0.08)}
    out.append(("attack", L["attack"], [
        (0.0, stand()), (4 / fr, wind), (6 / fr, shove), (14 / fr, shove),
        (19 / fr, merge(stand(), {"spine": [("x", 6)], "@hips": (0, 0, -0.03)})),
        (1.0, stand())], {}))

    # The dagger throw: the right arm winds back over the shoulder and whips through; the
    # dagger leaves the hand on frame 11.
    fr = L["throw"] * kit.FPS
    back = {"chest": [("z", -28), ("x", -8)], "spine": [("z", -10)], "head": [("z", 25)],
            "upperarm.R": [("y", 72), ("x", 150)], "forearm.R": [("z", -90)],
            "upperarm.L": [("y", 60), ("x", -60)], "forearm.L": [("z", -30)],
            "thigh.L": [("x", -30)], "shin.L": [("x", 20)], "thigh.R": [("x", 12)],
            "@hips": (0, 0, -0.04)}
    release = {"chest": [("z", 22), ("x", 14)], "spine": [("z", 8), ("x", 8)],
               "head": [("z", -10), ("x", -8)],
               "upperarm.R": [("y", 72), ("x", -105)], "forearm.R": [("z", -10)],
               "upperarm.L": [("y", 70), ("x", 25)], "forearm.L": [("z", -50)],
               "thigh.L": [("x", -35)], "shin.L": [("x", 30)], "thigh.R": [("x", 20)],
               "shin.R": [("x", 15)], "@hips": (0, 0, -0.07)}
    follow = merge(release, {"upperarm.R": [("y", 72), ("x", -50), ("z", -30)],
                             "forearm.R": [("z", -40)], "chest": [("z", 28), ("x", 18)]})
    out.append(("throw", L["throw"], [
        (0.0, stand()), (7 / fr, back), (11 / fr, release), (15 / fr, follow),
        (1.0, stand())], {}))

    # The shield comes up in front (the shield is on the left forearm) and takes the blow,
    # which pushes the runner back a step.
    # The arm rolls so the shield's face turns forwards, swings ahead and bends in.
    guard = {"upperarm.L": [("y", 20), ("x", 45), ("z", -80)], "forearm.L": [("y", 45)],
             "upperarm.R": [("y", 72), ("x", -30)], "forearm.R": [("z", -70)],
             "spine": [("x", 10)], "head": [("x", 10)], "@hips": (0, 0, -0.09),
             "thigh.L": [("x", -25)], "shin.L": [("x", 30)], "thigh.R": [("x", 15)],
             "shin.R": [("x", 25)]}
    knocked = merge(guard, {"spine": [("x", -6)], "head": [("x", -8)],
                            "upperarm.L": [("y", 15), ("x", 45), ("z", -70)],
                            "@hips": (0, 0.02, -0.06)})
    out.append(("block", L["block"], [
        (0.0, stand()), (0.12, guard), (0.3, knocked), (0.55, guard), (1.0, stand())], {}))

    # The swordsman's slide: a low dash with the blade sweeping from right to left between
    # frames 5 and 20.
    fr = L["slide"] * kit.FPS
    low = {"@hips": (0, 0.05, -0.3), "spine": [("x", 30)], "head": [("x", -30)],
           "thigh.L": [("x", -75)], "shin.L": [("x", 80)], "foot.L": [("x", -10)],
           "thigh.R": [("x", 45)], "shin.R": [("x", 30)], "foot.R": [("x", 30)],
           "upperarm.L": [("y", 55), ("x", 30)], "forearm.L": [("z", -20)]}
    sweep_in = merge(low, {"chest": [("z", -35)],
                           "upperarm.R": [("y", 70), ("x", -60), ("z", 50)],
                           "forearm.R": [("z", -10)], "hand.R": [("x", 15)]})
    sweep_out = merge(low, {"chest": [("z", 35)],
                            "upperarm.R": [("y", 75), ("x", -80), ("z", -60)],
                            "forearm.R": [("z", -15)], "hand.R": [("x", 15)]})
    out.append(("slide", L["slide"], [
        (0.0, stand()), (5 / fr, sweep_in), (20 / fr, sweep_out),
        (25 / fr, merge(stand(), {"@hips": (0, 0, -0.1), "spine": [("x", 12)]})),
        (1.0, stand())], {}))

    # Deaths: forwards onto the face, backwards onto the back, and a crumple onto the side.
    out.append(("death1", L["death1"], [
        (0.0, stand()), (0.1, stagger), (0.3, dive),
        (0.42, merge(prone(head_turn=20, arms="sides"), {"@hips": (0, 0.05, -0.6)})),
        (0.55, prone(head_turn=30, arms="sides")), (1.0, prone(head_turn=35, arms="sides"))],
        {}))
    reel = {"spine": [("x", -25)], "chest": [("x", -10)], "head": [("x", -30)],
            "upperarm.L": [("y", -10), ("x", -30)], "forearm.L": [("z", -40)],
            "thigh.L": [("x", -30)], "shin.L": [("x", 30)], "@hips": (0, 0.05, -0.05)}
    sit = {"hips": [("x", -30)], "@hips": (0, 0.2, -0.5), "spine": [("x", -10)],
           "head": [("x", 10)], "thigh.L": [("x", -80)], "shin.L": [("x", 70)],
           "thigh.R": [("x", -70)], "shin.R": [("x", 50)],
           "upperarm.L": [("y", 50), ("x", 30)], "forearm.L": [("z", -20)]}
    out.append(("death2", L["death2"], [
        (0.0, stand()), (0.15, reel), (0.35, sit), (0.52, merge(supine(), {"head": [("x", 0)]})),
        (0.62, supine()), (1.0, supine())], {}))
    out.append(("death3", L["death3"], [
        (0.0, stand()), (0.12, merge(stand(), {"spine": [("x", 20)], "head": [("x", 25)],
                                               "@hips": (0, 0, -0.1)})),
        (0.32, kneel(lean=30)),
        (0.5, merge(kneel(lean=20), {"hips": [("y", 40)], "@hips": (0.06, 0.05, -0.48)})),
        (0.66, curled_side()), (1.0, curled_side())], {}))

    # Burnt: a jolt, a hop on the spot flapping at the flames, down onto the knees, and over
    # onto the face.
    fr = L["burn"] * kit.FPS
    jolt = {"@hips": (0, 0, 0.1), "spine": [("x", -15)], "head": [("x", -30)],
            "upperarm.L": [("y", -50), ("x", -20)], "forearm.L": [("z", -60)],
            "thigh.L": [("x", -30)], "shin.L": [("x", 60)], "thigh.R": [("x", 10)],
            "shin.R": [("x", 50)]}
    flap1 = merge(jolt, {"@hips": (0, 0, 0.02), "upperarm.L": [("y", -10), ("x", -50)],
                         "upperarm.R": [("y", -60), ("x", 10)], "forearm.R": [("z", -100)],
                         "head": [("x", -10), ("z", 25)], "chest": [("z", 15)],
                         "thigh.L": [("x", -5)], "shin.L": [("x", 20)]})
    flap2 = merge(jolt, {"@hips": (0, 0, 0.08), "upperarm.R": [("y", -10), ("x", -50)],
                         "upperarm.L": [("y", -60), ("x", 10)], "forearm.L": [("z", -100)],
                         "head": [("x", -10), ("z", -25)], "chest": [("z", -15)],
                         "thigh.R": [("x", -35)], "shin.R": [("x", 70)],
                         "thigh.L": [("x", 10)], "shin.L": [("x", 40)]})
    slump = merge(kneel(lean=35), {"head": [("x", 30)], "upperarm.L": [("y", 70), ("x", -10)],
                                   "forearm.L": [("z", -20)]})
    out.append(("burn", L["burn"], [
        (0.0, stand()), (0.06, jolt), (0.18, flap1), (0.3, flap2), (0.42, flap1),
        (0.6, slump), (0.8, merge(prone(head_turn=25, arms="bent"), {"@hips": (0, 0.05, -0.6)})),
        (1.0, prone(head_turn=30, arms="bent"))], {}))

    # Goal dances (looping): arms up in a V bouncing, fist pumps with knee kicks, and a
    # disco point with a hip sway.
    v_up = {"upperarm.L": [("y", -45), ("x", -15)], "forearm.L": [("z", -20)],
            "head": [("x", -15)], "spine": [("x", -5)], "@hips": (0, 0, -0.08),
            "thigh.L": [("x", -25)], "shin.L": [("x", 45)], "foot.L": [("x", -15)]}
    v_hop = merge(v_up, {"@hips": (0, 0, 0.1), "upperarm.L": [("y", -60), ("x", -10)],
                         "forearm.L": [("z", -5)], "thigh.L": [("x", -10)],
                         "shin.L": [("x", 25)], "foot.L": [("x", 20)], "head": [("x", -25)]})
    out.append(("dancing1", L["dancing1"], [
        (0.0, v_up), (0.25, merge(v_hop, {"chest": [("y", 8)]})), (0.5, v_up),
        (0.75, merge(v_hop, {"chest": [("y", -8)]}))], dict(loop=True)))
    pump_r = {"upperarm.R": [("y", -40), ("x", -20)], "forearm.R": [("z", -70)],
              "upperarm.L": [("y", 65), ("x", -30)], "forearm.L": [("z", -100)],
              "thigh.L": [("x", -55)], "shin.L": [("x", 80)], "@hips": (0, 0, 0.03),
              "head": [("x", -15), ("z", -10)], "chest": [("z", -10)]}
    pump_l = {"upperarm.L": [("y", -40), ("x", -20)], "forearm.L": [("z", -70)],
              "upperarm.R": [("y", 65), ("x", -30)], "forearm.R": [("z", -100)],
              "thigh.R": [("x", -55)], "shin.R": [("x", 80)], "@hips": (0, 0, 0.03),
              "head": [("x", -15), ("z", 10)], "chest": [("z", 10)]}
    mid = {"upperarm.L": [("y", 40), ("x", -40)], "forearm.L": [("z", -110)],
           "@hips": (0, 0, -0.05), "thigh.L": [("x", -15)], "shin.L": [("x", 30)]}
    out.append(("dancing2", L["dancing2"], [
        (0.0, mid), (0.25, pump_r), (0.5, mid), (0.75, pump_l)], dict(loop=True)))
    point_up = {"upperarm.R": [("y", -50), ("x", -15), ("z", 15)], "forearm.R": [("z", -5)],
                "upperarm.L": [("y", 80), ("x", -20)], "forearm.L": [("z", -100)],
                "hips": [("y", 8)], "spine": [("y", -12)], "head": [("y", -10), ("x", -12)],
                "thigh.L": [("x", -10), ("y", 10)], "thigh.R": [("y", -4)],
                "shin.L": [("x", 20)], "@hips": (0.04, 0, -0.04)}
    point_down = {"upperarm.R": [("y", 55), ("x", -45), ("z", -35)], "forearm.R": [("z", -10)],
                  "upperarm.L": [("y", 80), ("x", -20)], "forearm.L": [("z", -100)],
                  "hips": [("y", -8)], "spine": [("y", 10), ("x", 10)],
                  "head": [("y", 8), ("x", 15)],
                  "thigh.R": [("x", -10), ("y", 10)], "shin.R": [("x", 20)],
                  "@hips": (-0.04, 0, -0.07)}
    out.append(("dancing3", L["dancing3"], [
        (0.0, point_up), (0.25, point_down), (0.5, point_up), (0.75, point_down)],
        dict(loop=True)))
    return out
