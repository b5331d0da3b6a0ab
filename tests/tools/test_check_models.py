#!/usr/bin/env python3
"""tools/check_models.py on the committed models and on copies broken one fault at a time:
each broken copy must be refused with the file and the field that is wrong."""
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "check_models.py")


def read_glb(path):
    data = pathlib.Path(path).read_bytes()
    jlen = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + jlen]), data[20 + jlen:]


def write_glb(path, doc, rest):
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + rest
    pathlib.Path(path).write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)


def node(doc, name):
    return next(n for n in doc["nodes"] if n.get("name") == name)


def animation(doc, name):
    return next(a for a in doc["animations"] if a["name"] == name)


def lengthen(doc, clip, seconds):
    for ch in animation(doc, clip)["channels"]:
        acc = doc["accessors"][animation(doc, clip)["samplers"][ch["sampler"]]["input"]]
        acc["max"] = [acc["max"][0] + seconds]


def rename_joint(doc, old, new):
    node(doc, old)["name"] = new


def lod1_uses_lod0(doc):
    node(doc, "Body_LOD1")["mesh"] = node(doc, "Body_LOD0")["mesh"]


def weights_unnormalised(doc):
    prim = doc["meshes"][node(doc, "Body_LOD0")["mesh"]]["primitives"][0]
    prim["attributes"]["WEIGHTS_0"] = prim["attributes"]["COLOR_0"]


def move_joint(doc, name):
    n = node(doc, name)
    n["translation"] = [t + 0.05 for t in n.get("translation", [0, 0, 0])]


# (what is broken, file, change, the fault line's start)
CASES = [
    ("a joint renamed", "Runners/Tank2.glb", lambda d: rename_joint(d, "toe.L", "toes.L"),
     "data/Models/Runners/Tank2.glb: skins[0].joints: missing toe.L"),
    ("a clip missing", "Runners/Common1.glb",
     lambda d: animation(d, "run").update(name="running"),
     "data/Models/Runners/Common1.glb: animations: no clip run"),
    ("a clip one frame longer than the controller says", "Runners/Thrower3.glb",
     lambda d: lengthen(d, "throw", 1 / 30), "data/Models/Runners/Thrower3.glb: animations[throw]"),
    ("a new clip missing", "Dragon.glb", lambda d: animation(d, "Roar").update(name="roar"),
     "data/Models/Dragon.glb: animations: no clip Roar"),
    ("the far mesh over its budget", "Runners/Runner1.glb", lod1_uses_lod0,
     "data/Models/Runners/Runner1.glb: nodes["),
    ("weights that do not sum to one", "Runners/Swordman1.glb", weights_unnormalised,
     "data/Models/Runners/Swordman1.glb: meshes[0].primitives[0].WEIGHTS_0"),
    ("a rest pose unlike the other runners'", "Runners/Common3.glb",
     lambda d: move_joint(d, "forearm.R"), "data/Models/Runners/Common3.glb: skins[0]: rest pose"),
    ("an external buffer", "Props/Rock.glb", lambda d: d["buffers"][0].update(uri="rock.bin"),
     "data/Models/Props/Rock.glb: buffers[0].uri"),
    ("the reward box without its lid", "RewardBox.glb", lambda d: rename_joint(d, "lid", "top"),
     "data/Models/RewardBox.glb: skins[0].joints: missing lid"),
]


class CheckModels(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.data = os.path.join(self.tmp, "data")
        shutil.copytree(os.path.join(ROOT, "data", "Models"), os.path.join(self.data, "Models"))
        shutil.copytree(os.path.join(ROOT, "data", "Animations"),
                        os.path.join(self.data, "Animations"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def check(self):
        run = subprocess.run([sys.executable, CHECK, self.data], capture_output=True, text=True)
        # The checker names files from the repository; make the copies' names read the same.
        out = run.stdout.replace(os.path.relpath(self.data, ROOT), "data")
        return run.returncode, out

    def test_committed_models_pass(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_each_fault_is_named(self):
        for what, rel, change, expected in CASES:
            with self.subTest(what):
                path = pathlib.Path(self.data, "Models", rel)
                original = path.read_bytes()
                doc, rest = read_glb(path)
                change(doc)
                write_glb(path, doc, rest)
                code, out = self.check()
                path.write_bytes(original)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_missing_and_broken_files(self):
        os.remove(os.path.join(self.data, "Models", "Props", "Flag.glb"))
        pathlib.Path(self.data, "Models", "Props", "Arch.glb").write_bytes(b"glTF\x02")
        code, out = self.check()
        self.assertEqual(code, 1)
        self.assertIn("data/Models/Props/Flag.glb: file: missing", out)
        self.assertIn("data/Models/Props/Arch.glb: file:", out)


if __name__ == "__main__":
    unittest.main()
