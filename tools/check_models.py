#!/usr/bin/env python3
"""Checks the models of data/Models/ against the rules the game relies on (docs/art.md):
the files that must be there, their skeletons, meshes and budgets, and their clips, whose
lengths must match the animator controllers in data/Animations/. Prints one line per fault,
naming the file and the field, and exits 1 if there is any.

    python3 tools/check_models.py [DATA_DIR]
"""
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

RUNNERS = [k + str(t) for k in ("Common", "Thrower", "Tank", "Runner", "Swordman")
           for t in (1, 2, 3)]
PROPS = ["Crate", "Pillar", "Rock", "Fence", "Arch", "Flag", "Dagger"]

HUMANOID = {"root": None, "hips": "root", "spine": "hips", "chest": "spine", "neck": "chest",
            "head": "neck"}
for _s in ("L", "R"):
    HUMANOID.update({
        "shoulder." + _s: "chest", "upperarm." + _s: "shoulder." + _s,
        "forearm." + _s: "upperarm." + _s, "hand." + _s: "forearm." + _s,
        "prop." + _s: "hand." + _s, "thigh." + _s: "hips", "shin." + _s: "thigh." + _s,
        "foot." + _s: "shin." + _s, "toe." + _s: "foot." + _s})
DRAGON = {"root": None, "body": "root", "neck1": "body", "neck2": "neck1", "neck3": "neck2",
          "head": "neck3", "jaw": "head", "mouth": None, "tail1": "body", "tail2": "tail1",
          "tail3": "tail2", "tail4": "tail3"}
for _s in ("L", "R"):
    DRAGON.update({"wing." + _s: "body", "wingfore." + _s: "wing." + _s,
                   "wingtip." + _s: "wingfore." + _s})

# Clips the controllers do not list yet, which the files must carry all the same.
EXTRA_CLIPS = {"Runner": ["sprint", "burn"], "Dragon": ["Look", "Roar"], "RewardBox": []}

faults = []


def fault(path, field, message):
    faults.append(f"{path}: {field}: {message}")


def strip_comments(text):
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Glb:
    """A .glb's JSON and binary chunk, with accessor reading."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        magic, version, length = struct.unpack_from("<4sII", data, 0)
        if magic != b"glTF" or version != 2 or length != len(data):
            raise ValueError("not a glTF 2.0 binary")
        jlen, jtype = struct.unpack_from("<II", data, 12)
        if jtype != 0x4E4F534A:
            raise ValueError("first chunk is not JSON")
        self.json = json.loads(data[20:20 + jlen])
        off = 20 + jlen
        self.bin = b""
        if off < len(data):
            blen, btype = struct.unpack_from("<II", data, off)
            self.bin = data[off + 8:off + 8 + blen]

    def read(self, index):
        a = self.json["accessors"][index]
        view = self.json["bufferViews"][a["bufferView"]]
        fmt = {5126: "f", 5125: "I", 5123: "H", 5121: "B", 5122: "h", 5120: "b"}[
            a["componentType"]]
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[a["type"]]
        size = struct.calcsize(fmt) * width
        stride = view.get("byteStride", size)
        start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
        return [struct.unpack_from("<" + fmt * width, self.bin, start + i * stride)
                for i in range(a["count"])]


def load(path):
    rel = os.path.relpath(path, ROOT)
    if not os.path.isfile(path):
        fault(rel, "file", "missing")
        return None
    try:
        return Glb(path)
    except (ValueError, struct.error, json.JSONDecodeError) as e:
        fault(rel, "file", str(e))
        return None


def node_named(g, name):
    return next((i for i, n in enumerate(g.json.get("nodes", [])) if n.get("name") == name),
                None)


def triangles(g, mesh_index, rel, field):
    total = 0
    for k, prim in enumerate(g.json["meshes"][mesh_index]["primitives"]):
        where = f"{field}.primitives[{k}]"
        if prim.get("mode", 4) != 4:
            fault(rel, where + ".mode", "not triangles")
        if "indices" not in prim:
            fault(rel, where + ".indices", "not indexed")
            continue
        attrs = prim.get("attributes", {})
        for need in ("POSITION", "NORMAL"):
            if need not in attrs:
                fault(rel, where + ".attributes", f"no {need}")
        if "JOINTS_1" in attrs or "WEIGHTS_1" in attrs:
            fault(rel, where + ".attributes", "more than 4 weights a vertex")
        if "WEIGHTS_0" in attrs:
            for v, w in enumerate(g.read(attrs["WEIGHTS_0"])):
                if abs(sum(w) - 1.0) > 2e-3:
                    fault(rel, where + ".WEIGHTS_0", f"vertex {v} weights sum to {sum(w):.4f}")
                    break
        total += g.json["accessors"][prim["indices"]]["count"] // 3
    return total


def check_common(g, rel):
    j = g.json
    for key in ("images", "textures", "samplers"):
        if j.get(key):
            fault(rel, key, "image textures are not used: colours are vertex colours or factors")
    for i, b in enumerate(j.get("buffers", [])):
        if "uri" in b:
            fault(rel, f"buffers[{i}].uri", "external file")


def check_skeleton(g, rel, joints_wanted):
    """The skin's joints: names and parents exactly as wanted (a None parent: any)."""
    j = g.json
    skins = j.get("skins", [])
    if len(skins) != 1:
        fault(rel, "skins", f"{len(skins)} skins, expected one")
        return None
    names = [j["nodes"][i].get("name") for i in skins[0]["joints"]]
    missing = sorted(set(joints_wanted) - set(names))
    if missing:
        fault(rel, "skins[0].joints", "missing " + ", ".join(missing))
    parent = {}
    for i, n in enumerate(j["nodes"]):
        for c in n.get("children", []):
            parent[c] = i
    for ji in skins[0]["joints"]:
        name = j["nodes"][ji].get("name")
        want = joints_wanted.get(name)
        if want is None:
            continue
        got = j["nodes"][parent[ji]].get("name") if ji in parent else None
        if got != want:
            fault(rel, f"nodes[{ji}] ({name})", f"parent is {got}, expected {want}")
    return skins[0]


def rest_pose(g, skin):
    j = g.json
    return {j["nodes"][i]["name"]: tuple(round(v, 4) for key in ("translation", "rotation", "scale")
                                          for v in j["nodes"][i].get(key, ()))
            for i in skin["joints"]}


def check_lods(g, rel, budgets):
    for name, budget in budgets.items():
        ni = node_named(g, name)
        if ni is None:
            fault(rel, "nodes", f"no node {name}")
            continue
        node = g.json["nodes"][ni]
        field = f"nodes[{ni}] ({name})"
        if "mesh" not in node:
            fault(rel, field, "has no mesh")
            continue
        if "skin" not in node:
            fault(rel, field, "is not skinned")
        n = triangles(g, node["mesh"], rel, f"meshes[{node['mesh']}]")
        if n > budget:
            fault(rel, field, f"{n} triangles, over the budget of {budget}")


def check_clips(g, rel, controller, root_joint="root"):
    path = os.path.join(DATA, "Animations", controller + ".json")
    with open(path, encoding="utf-8") as f:
        clips = json.loads(strip_comments(f.read()))["clips"]
    anims = {a.get("name"): a for a in g.json.get("animations", [])}
    wanted = {c["name"]: (float(c["length"]), float(c["frameRate"])) for c in clips}
    for name in EXTRA_CLIPS[controller]:
        wanted.setdefault(name, (None, None))
    for name, (length, rate) in wanted.items():
        a = anims.get(name)
        if a is None:
            fault(rel, "animations", f"no clip {name}")
            continue
        times = [g.json["accessors"][a["samplers"][c["sampler"]]["input"]] for c in a["channels"]]
        start = min(t["min"][0] for t in times)
        end = max(t["max"][0] for t in times)
        if abs(start) > 1e-4:
            fault(rel, f"animations[{name}]", f"starts at {start} s, not 0")
        if length is not None and abs(end - length) > 0.5 / rate:
            fault(rel, f"animations[{name}]",
                  f"lasts {end:.4f} s, the controller's length is {length} s")
        for c in a["channels"]:
            target = g.json["nodes"][c["target"]["node"]].get("name")
            if target == root_joint and c["target"]["path"] == "translation":
                values = g.read(a["samplers"][c["sampler"]]["output"])
                if any(math.dist(v, values[0]) > 1e-4 for v in values):
                    fault(rel, f"animations[{name}]", "the root joint travels")


def main():
    global DATA
    DATA = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "data")
    models = os.path.join(DATA, "Models")
    reference = None
    for name in RUNNERS:
        path = os.path.join(models, "Runners", name + ".glb")
        g = load(path)
        if not g:
            continue
        rel = os.path.relpath(path, ROOT)
        check_common(g, rel)
        skin = check_skeleton(g, rel, HUMANOID)
        if skin:
            pose = rest_pose(g, skin)
            if reference is None:
                reference = (rel, pose)
            elif pose != reference[1]:
                odd = sorted(k for k in set(pose) | set(reference[1])
                             if pose.get(k) != reference[1].get(k))
                fault(rel, "skins[0]", f"rest pose differs from {reference[0]} at "
                      + ", ".join(odd))
        check_lods(g, rel, {"Body_LOD0": 1200, "Body_LOD1": 300})
        check_clips(g, rel, "Runner")

    path = os.path.join(models, "Dragon.glb")
    g = load(path)
    if g:
        rel = os.path.relpath(path, ROOT)
        check_common(g, rel)
        check_skeleton(g, rel, DRAGON)
        check_lods(g, rel, {"Body_LOD0": 5000, "Body_LOD1": 1500})
        check_clips(g, rel, "Dragon")

    path = os.path.join(models, "RewardBox.glb")
    g = load(path)
    if g:
        rel = os.path.relpath(path, ROOT)
        check_common(g, rel)
        check_skeleton(g, rel, {"root": None, "lid": None})
        check_clips(g, rel, "RewardBox")

    for path in [os.path.join(models, "Lobby", "Stand.glb")] + [
            os.path.join(models, "Props", p + ".glb") for p in PROPS]:
        g = load(path)
        if not g:
            continue
        rel = os.path.relpath(path, ROOT)
        check_common(g, rel)
        meshes = g.json.get("meshes", [])
        if len(meshes) != 1:
            fault(rel, "meshes", f"{len(meshes)} meshes, expected one")
        for i in range(len(meshes)):
            n = triangles(g, i, rel, f"meshes[{i}]")
            if n > 500:
                fault(rel, f"meshes[{i}]", f"{n} triangles, over the budget of 500")

    size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(models) for f in fs)
    if size > 8 * 1024 * 1024:
        fault(os.path.relpath(models, ROOT), "size", f"{size / 1e6:.1f} MB, over 8 MB")
    for line in faults:
        print(line)
    print(f"check_models: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
