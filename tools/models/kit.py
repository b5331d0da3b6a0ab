"""The shared kit of the model scripts: rounded shapes, the humanoid skeleton, skinning by
vertex groups, keying clips, and the glTF export.

Every script runs inside Blender (`blender -b --factory-startup --python <script> -- ...`) and
imports this module. Shapes are built as plain vertex and face lists here, so the same call
gives the same mesh every time, and turned into one Blender mesh per level of detail.

Axes. Shapes and skeletons are laid out in Blender's frame: x is the character's left, -y its
front, z up. The exporter turns that into the game's frame (+y up, facing +z), so a point
(x, y, z) here is (x, z, -y) in the file.
"""
import json
import math
import os
import sys

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools"))
from check_models import strip_comments  # noqa: E402  (the content files' comments)
ANIMATIONS = os.path.join(REPO, "data", "Animations")
FPS = 30


def script_args():
    """The arguments after Blender's `--`."""
    argv = sys.argv
    return argv[argv.index("--") + 1:] if "--" in argv else []


def srgb(hex_or_tuple):
    """A display colour: '#rrggbb' or a tuple of 0..1 floats."""
    if isinstance(hex_or_tuple, str):
        h = hex_or_tuple.lstrip("#")
        return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return tuple(hex_or_tuple)


def to_linear(v):
    """A display (sRGB) channel value as the linear value glTF keeps in COLOR_0."""
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


# ---- shapes -------------------------------------------------------------------------------------

def _sign_pow(v, e):
    return math.copysign(abs(v) ** e, v)


class Shapes:
    """Collects rounded shapes into one vertex/face list; each shape has one colour and one
    skinning rule (a bone name, or a function from a rest position to {bone: weight})."""

    def __init__(self):
        self.verts = []
        self.faces = []
        self.colors = []
        self.weights = []

    @property
    def triangles(self):
        return sum(len(f) - 2 for f in self.faces)

    def _add(self, verts, faces, color, skin):
        """`color` is one colour, or a function from a vertex's rest position to its colour,
        which paints regions (a hairline, a sole) without more geometry; the colour blends
        across the faces between two regions."""
        base = len(self.verts)
        for v in verts:
            self.verts.append(tuple(round(x, 6) for x in v))
            self.colors.append(srgb(color(Vector(v)) if callable(color) else color))
            w = skin(Vector(v)) if callable(skin) else {skin: 1.0}
            total = sum(w.values())
            self.weights.append({b: x / total for b, x in sorted(w.items()) if x > 0})
        for f in faces:
            self.faces.append(tuple(base + i for i in f))

    @staticmethod
    def _frame(p0, p1):
        """A rotation taking +z to the direction p0 -> p1."""
        d = Vector(p1) - Vector(p0)
        return d.normalized().to_track_quat("Z", "Y").to_matrix() if d.length > 1e-9 else Matrix()

    def grow(self, bone, factor, pivot):
        """Scales every vertex weighted wholly to `bone` about `pivot`: the head and all it
        wears grow together."""
        p = Vector(pivot)
        for i, w in enumerate(self.weights):
            if w == {bone: 1.0}:
                self.verts[i] = tuple(round(x, 6) for x in p + (Vector(self.verts[i]) - p) * factor)

    def turn(self, bone, steps, pivot):
        """Turns every vertex weighted wholly to `bone` about `pivot` by `rotation(steps)`:
        a held object is built pointing ahead and then tilted as it is carried."""
        m = rotation(steps).to_matrix()
        p = Vector(pivot)
        for i, w in enumerate(self.weights):
            if w == {bone: 1.0}:
                self.verts[i] = tuple(round(x, 6) for x in p + m @ (Vector(self.verts[i]) - p))

    def blob(self, center, radii, color, skin, seg=8, rings=6, square=1.0, rot=(0, 0, 0),
             taper=0.0, top_cut=None, open_where=None):
        """A rounded solid: an ellipsoid (square=1) that turns into a soft box as `square`
        falls towards 0.3. `taper` narrows the top (+) or the bottom (-). `rot` is Euler degrees.
        `top_cut` (-1..1) flattens the solid above that fraction of its height (a cap's brim).
        `open_where(centre)` leaves out the faces it is true for (a hood's opening)."""
        rx, ry, rz = radii
        verts, faces = [], []
        m = Euler([math.radians(a) for a in rot]).to_matrix()
        cv = Vector(center)
        verts.append(tuple(cv + m @ Vector((0, 0, -rz))))
        for i in range(1, rings):
            lat = -math.pi / 2 + math.pi * i / rings
            cz = _sign_pow(math.sin(lat), square)
            cr = abs(math.cos(lat)) ** square
            if top_cut is not None and cz > top_cut:
                cz = top_cut
            k = 1.0 + taper * cz
            for j in range(seg):
                lon = 2 * math.pi * j / seg
                x = _sign_pow(math.cos(lon), square) * cr * rx * k
                y = _sign_pow(math.sin(lon), square) * cr * ry * k
                verts.append(tuple(cv + m @ Vector((x, y, cz * rz))))
        top = (top_cut * rz) if top_cut is not None else rz
        verts.append(tuple(cv + m @ Vector((0, 0, top))))
        last = len(verts) - 1
        for j in range(seg):
            faces.append((0, 1 + (j + 1) % seg, 1 + j))
        for i in range(rings - 2):
            a, b = 1 + i * seg, 1 + (i + 1) * seg
            for j in range(seg):
                j2 = (j + 1) % seg
                faces.append((a + j, a + j2, b + j2, b + j))
        a = 1 + (rings - 2) * seg
        for j in range(seg):
            faces.append((a + j, a + (j + 1) % seg, last))
        if open_where:
            faces = [f for f in faces
                     if not open_where(sum((Vector(verts[i]) for i in f), Vector()) / len(f))]
        self._add(verts, faces, color, skin)

    def lathe(self, p0, p1, profile, color, skin, seg=8, squash=(1.0, 1.0), twist=0.0):
        """A solid of revolution around the line p0 -> p1; `profile` is a list of (t, r) with
        t from 0 (at p0) to 1 (at p1). A profile that starts or ends at r = 0 closes there;
        one that does not is capped flat. `squash` scales the cross-section."""
        m = self._frame(p0, p1)
        a, b = Vector(p0), Vector(p1)
        verts, faces, rings = [], [], []
        for t, r in profile:
            centre = a + (b - a) * t
            if r <= 1e-6:
                verts.append(tuple(centre))
                rings.append([len(verts) - 1])
                continue
            ring = []
            for j in range(seg):
                lon = 2 * math.pi * j / seg + twist
                local = Vector((math.cos(lon) * r * squash[0], math.sin(lon) * r * squash[1], 0))
                verts.append(tuple(centre + m @ local))
                ring.append(len(verts) - 1)
            rings.append(ring)
        if len(rings[0]) > 1:  # a flat cap at the start
            verts.append(tuple(a))
            rings.insert(0, [len(verts) - 1])
        if len(rings[-1]) > 1:
            verts.append(tuple(b))
            rings.append([len(verts) - 1])
        for r0, r1 in zip(rings, rings[1:]):
            if len(r0) == 1 and len(r1) == 1:
                continue
            if len(r0) == 1:
                for j in range(seg):
                    faces.append((r0[0], r1[(j + 1) % seg], r1[j]))
            elif len(r1) == 1:
                for j in range(seg):
                    faces.append((r0[j], r0[(j + 1) % seg], r1[0]))
            else:
                for j in range(seg):
                    j2 = (j + 1) % seg
                    faces.append((r0[j], r0[j2], r1[j2], r1[j]))
        # Faces wind so that their normals point out whichever way the line runs.
        self._add(verts, [tuple(reversed(f)) for f in faces], color, skin)

    def capsule(self, p0, p1, r0, r1, color, skin, seg=8, caps=2, squash=(1.0, 1.0)):
        """A rounded limb from p0 to p1, radius r0 at one end and r1 at the other; the ends are
        half balls beyond p0 and p1."""
        d = (Vector(p1) - Vector(p0)).length
        e0, e1 = r0 / max(d, 1e-6), r1 / max(d, 1e-6)
        q0 = Vector(p0) - (Vector(p1) - Vector(p0)) * e0
        q1 = Vector(p1) + (Vector(p1) - Vector(p0)) * e1
        total = 1 + e0 + e1
        prof = [(0.0, 0.0)]
        for i in range(1, caps + 1):
            a = math.pi / 2 * i / (caps + 1)
            prof.append(((e0 - e0 * math.cos(a)) / total, r0 * math.sin(a)))
        prof.append((e0 / total, r0))
        prof.append(((e0 + 1) / total, r1))
        for i in range(caps, 0, -1):
            a = math.pi / 2 * i / (caps + 1)
            prof.append(((e0 + 1 + e1 * math.cos(a)) / total, r1 * math.sin(a)))
        prof.append((1.0, 0.0))
        self.lathe(q0, q1, prof, color, skin, seg=seg, squash=squash)

    def box(self, center, size, color, skin, rot=(0, 0, 0)):
        """A plain box (8 corners, 12 triangles), for thin hard pieces: blades, planks."""
        sx, sy, sz = (s / 2 for s in size)
        m = Euler([math.radians(a) for a in rot]).to_matrix()
        c = Vector(center)
        verts = [tuple(c + m @ Vector((x * sx, y * sy, z * sz)))
                 for z in (-1, 1) for y in (-1, 1) for x in (-1, 1)]
        faces = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
        self._add(verts, faces, color, skin)

    def panel(self, corners, color, skin):
        """A one-sided flat triangle or quad, facing where its corners turn counter-clockwise:
        a decal laid just off a surface (a chequer square, a badge)."""
        self._add([tuple(c) for c in corners], [tuple(range(len(corners)))], color, skin)

    def prism(self, points, depth, color, skin, axis_rot=(0, 0, 0), center=(0, 0, 0)):
        """A flat convex outline (points in the xz plane, counter-clockwise seen from -y)
        given thickness along y: fins, blades, flags, wing membranes."""
        m = Euler([math.radians(a) for a in axis_rot]).to_matrix()
        c = Vector(center)
        n = len(points)
        verts = [tuple(c + m @ Vector((x, -depth / 2, z))) for x, z in points]
        verts += [tuple(c + m @ Vector((x, depth / 2, z))) for x, z in points]
        faces = [tuple(range(n - 1, -1, -1)), tuple(range(n, 2 * n))]
        for i in range(n):
            j = (i + 1) % n
            faces.append((i, j, n + j, n + i))
        self._add(verts, faces, color, skin)


# ---- scene, skeleton, meshes --------------------------------------------------------------------

def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _MATERIALS.clear()
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def make_armature(name, bones):
    """An armature object from [(bone, parent or None, head, tail)], heads and tails in metres.
    Bones keep roll 0 and are not connected, so each joint's rest position is its head."""
    data = bpy.data.armatures.new(name + "_rig")
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, parent, head, tail in bones:
        eb = data.edit_bones.new(bone)
        eb.head, eb.tail, eb.roll = Vector(head), Vector(tail), 0.0
        if parent:
            eb.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


_MATERIALS = {}


def paint_material(roughness=0.7):
    """The one material the meshes share: white, not metallic; the colours are the vertices'."""
    key = round(roughness, 3)
    if key not in _MATERIALS:
        mat = bpy.data.materials.new("Paint")
        mat.use_nodes = True
        mat.use_backface_culling = True  # closed shapes: exported single-sided
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = (1, 1, 1, 1)
        bsdf.inputs["Metallic"].default_value = 0.0
        bsdf.inputs["Roughness"].default_value = roughness
        _MATERIALS[key] = mat
    return _MATERIALS[key]


def make_mesh(name, shapes, armature=None, parent=None):
    """A smooth-shaded mesh object from `shapes`, with its colours as the render colour
    attribute, skinned to `armature` by vertex groups named after the bones."""
    me = bpy.data.meshes.new(name)
    me.from_pydata(shapes.verts, [], shapes.faces)
    me.validate(clean_customdata=False)
    me.polygons.foreach_set("use_smooth", [True] * len(me.polygons))
    # One colour a vertex (Blender 3.4's exporter reads colours of face corners from the
    # wrong corners), stored linear as glTF wants COLOR_0.
    col = me.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    data = []
    for c in shapes.colors:
        data.extend((*(to_linear(v) for v in c), 1.0))
    col.data.foreach_set("color", data)
    me.color_attributes.active_color = col
    me.color_attributes.render_color_index = 0
    me.materials.append(paint_material())
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    if armature is not None:
        groups = {}
        for i, w in enumerate(shapes.weights):
            for bone, x in w.items():
                if bone not in groups:
                    groups[bone] = obj.vertex_groups.new(name=bone)
                groups[bone].add([i], x, "REPLACE")
        # Not parented to the armature: a skinned mesh sits at the root of the file, where
        # no node transform can move it besides its joints.
        mod = obj.modifiers.new("Skin", "ARMATURE")
        mod.object = armature
    elif parent is not None:
        obj.parent = parent
    return obj


def blend(*pairs):
    """A skinning rule mixing bones by a ramp along z: blend(("hips", z0), ("spine", z1))
    gives hips at or below z0, spine at or above z1 and a smooth mix between."""
    (b0, z0), (b1, z1) = pairs

    def rule(v):
        t = min(1.0, max(0.0, (v.z - z0) / (z1 - z0)))
        t = t * t * (3 - 2 * t)
        return {b0: 1 - t, b1: t}
    return rule


# ---- humanoid -----------------------------------------------------------------------------------

# The runners' shared skeleton, in a T-pose: joint name, parent, head, tail (metres). Height 1.8,
# feet on the floor at the origin.
HUMANOID = [
    ("root", None, (0, 0, 0), (0, 0.2, 0)),
    ("hips", "root", (0, 0, 0.80), (0, 0, 0.94)),
    ("spine", "hips", (0, 0, 0.94), (0, 0, 1.10)),
    ("chest", "spine", (0, 0, 1.10), (0, 0, 1.30)),
    ("neck", "chest", (0, 0, 1.30), (0, 0, 1.36)),
    ("head", "neck", (0, 0, 1.36), (0, 0, 1.80)),
]
for _s, _x in (("L", 1), ("R", -1)):
    HUMANOID += [
        ("shoulder." + _s, "chest", (0.08 * _x, 0, 1.24), (0.19 * _x, 0, 1.24)),
        ("upperarm." + _s, "shoulder." + _s, (0.19 * _x, 0, 1.24), (0.44 * _x, 0, 1.24)),
        ("forearm." + _s, "upperarm." + _s, (0.44 * _x, 0, 1.24), (0.66 * _x, 0, 1.24)),
        ("hand." + _s, "forearm." + _s, (0.66 * _x, 0, 1.24), (0.76 * _x, 0, 1.24)),
        ("prop." + _s, "hand." + _s, (0.74 * _x, 0, 1.24), (0.74 * _x, -0.1, 1.24)),
        ("thigh." + _s, "hips", (0.12 * _x, 0, 0.78), (0.12 * _x, 0, 0.44)),
        ("shin." + _s, "thigh." + _s, (0.12 * _x, 0, 0.44), (0.12 * _x, 0, 0.10)),
        ("foot." + _s, "shin." + _s, (0.12 * _x, 0, 0.10), (0.12 * _x, -0.12, 0.03)),
        ("toe." + _s, "foot." + _s, (0.12 * _x, -0.12, 0.03), (0.12 * _x, -0.2, 0.03)),
    ]
JOINT = {name: Vector(head) for name, _, head, _ in HUMANOID}


# ---- clips --------------------------------------------------------------------------------------

def controller_clips(name):
    """The clips of the animator controller data/Animations/<name>.json: {clip: (length s,
    frames per second)}. The game keeps each clip's length there; the scripts key to it."""
    path = os.path.join(ANIMATIONS, name + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.loads(strip_comments(f.read()))
    return {c["name"]: (float(c["length"]), float(c["frameRate"])) for c in data["clips"]}


def rotation(steps):
    """A rotation from [(axis, degrees), ...] applied in order, about the axes of the bone's
    parent as they stand in the rest pose (x the character's left, y its back, z up)."""
    q = Quaternion()
    for axis, deg in steps:
        q = Quaternion(Vector({"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[axis]),
                       math.radians(deg)) @ q
    return q


def mirror_steps(steps):
    """The steps of a left-side bone turned into the right side's (mirror in x)."""
    return [(a, d if a == "x" else -d) for a, d in steps]


def ease(t):
    return t * t * (3 - 2 * t)


class ClipKeyer:
    """Keys clips on an armature from a few authored poses.

    A pose is {bone: [(axis, degrees), ...], "@hips": (x, y, z) offset in metres}. Both sides
    are written as the left side's: a ".L" bone alone is mirrored onto its ".R" twin, and a
    ".R" bone given as well is mirrored from the left's convention, so one rule reads the same
    on either arm. Between two authored keys the pose eases in and out (or runs linearly); the clip is sampled every `step` frames and on every authored key, from frame
    0 to the clip's last frame, which lies at exactly its length."""

    def __init__(self, armature, step=2, offset_bone="hips"):
        self.arm = armature
        armature.animation_data_create()
        self.step = step
        self.offset_bone = offset_bone
        self.bones = [pb.name for pb in armature.pose.bones]
        self.rest = {b.name: b.matrix_local.to_3x3() for b in armature.data.bones}

    def _resolve(self, pose):
        out = {}
        for bone, steps in pose.items():
            if bone.startswith("@"):
                continue
            if bone.endswith(".R"):
                out[bone] = rotation(mirror_steps(steps))
                continue
            out[bone] = rotation(steps)
            twin = bone[:-2] + ".R"
            if bone.endswith(".L") and twin not in pose:
                out[twin] = rotation(mirror_steps(steps))
        return out, Vector(pose.get("@" + self.offset_bone, (0, 0, 0)))

    def clip(self, name, length, keys, loop=False, linear=False):
        """Keys the action `name`: `keys` is [(u, pose)] with u from 0 to 1 (fractions of
        the length); the first key must be at 0. A looping clip ends on its first pose."""
        keys = sorted(keys, key=lambda k: k[0])
        if loop:
            keys = [k for k in keys if k[0] < 1.0] + [(1.0, keys[0][1])]
        elif keys[-1][0] < 1.0:
            keys.append((1.0, keys[-1][1]))
        resolved = [(u, *self._resolve(p)) for u, p in keys]
        frames_total = length * bpy.context.scene.render.fps
        frames = set(range(0, int(math.floor(frames_total + 1e-6)) + 1, self.step))
        frames |= {round(u * frames_total, 4) for u, _ in keys}
        frames.add(round(frames_total, 4))
        frames = sorted(f for f in frames if f <= frames_total + 1e-6)

        action = bpy.data.actions.new(name)
        action.id_root = "OBJECT"
        action.use_fake_user = True
        curves = {}
        for bone in self.bones:
            path = 'pose.bones["%s"].rotation_quaternion' % bone
            curves[(bone, "r")] = [action.fcurves.new(path, index=i, action_group=bone)
                                   for i in range(4)]
        path = 'pose.bones["%s"].location' % self.offset_bone
        curves[(self.offset_bone, "l")] = [
            action.fcurves.new(path, index=i, action_group=self.offset_bone) for i in range(3)]

        samples = {k: [] for k in curves}
        for f in frames:
            u = f / frames_total
            i = max(j for j, k in enumerate(resolved) if k[0] <= u + 1e-9)
            i = min(i, len(resolved) - 2) if len(resolved) > 1 else 0
            u0, rot0, off0 = resolved[i]
            u1, rot1, off1 = resolved[min(i + 1, len(resolved) - 1)]
            t = 0.0 if u1 <= u0 else min(1.0, max(0.0, (u - u0) / (u1 - u0)))
            t = t if linear else ease(t)
            for bone in self.bones:
                a = rot0.get(bone, Quaternion())
                b = rot1.get(bone, Quaternion())
                q = a.slerp(b, t) if a.dot(b) >= 0 else a.slerp(-b, t)
                r = self.rest[bone]
                local = (r.inverted() @ q.to_matrix() @ r).to_quaternion()
                if samples[(bone, "r")] and samples[(bone, "r")][-1][1].dot(local) < 0:
                    local = -local  # keep neighbouring keys on the same side for slerp
                samples[(bone, "r")].append((f, local))
            off = off0.lerp(off1, t)
            r = self.rest[self.offset_bone]
            samples[(self.offset_bone, "l")].append((f, r.inverted() @ off))

        for key, fcs in curves.items():
            seq = samples[key]
            # A channel that never changes keeps its first and last keys only.
            if all(_close(v, seq[0][1]) for _, v in seq):
                seq = [seq[0], seq[-1]]
            for i, fc in enumerate(fcs):
                fc.keyframe_points.add(len(seq))
                co = []
                for f, v in seq:
                    co.extend((f, v[i]))
                fc.keyframe_points.foreach_set("co", co)
                for kp in fc.keyframe_points:
                    kp.interpolation = "LINEAR"
                fc.update()
        return action


def _close(a, b, eps=1e-5):
    return all(abs(x - y) < eps for x, y in zip(a, b))


# ---- export -------------------------------------------------------------------------------------

def export_glb(path, animations=True):
    """Writes the scene to a .glb: +Y up, skins of at most 4 weights a vertex, the render
    colours as COLOR_0, every action as an animation keyed as authored (no resampling)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for obj in bpy.data.objects:
        if obj.type == "ARMATURE":
            if obj.animation_data:
                obj.animation_data.action = None
            for pb in obj.pose.bones:
                pb.rotation_quaternion = Quaternion()
                pb.location = Vector()
                pb.scale = Vector((1, 1, 1))
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False,
        export_colors=True, export_normals=True, export_texcoords=False,
        export_materials="EXPORT", export_cameras=False, export_lights=False,
        export_extras=False, export_skins=True, export_all_influences=False,
        export_animations=animations, export_frame_range=False, export_force_sampling=False,
        export_nla_strips=True, export_def_bones=False, export_optimize_animation_size=False,
        export_anim_single_armature=True, export_reset_pose_bones=True,
        export_current_frame=False, export_morph=False)
