"""Renders preview pictures of the built .glb files, to judge them as a player would.

The files are imported back (so the picture shows what was exported), posed at a clip's time
and drawn with Blender's Workbench in their vertex colours, with shadows and outlines, in a
grid of cells. Needs a display (run it under Xvfb):

    blender -b --factory-startup --python tools/models/preview.py -- OUT.png SIZE COLUMNS \
        CELL [CELL ...]

A CELL is FILE[:CLIP[:SECONDS]], for instance data/Models/Runners/Tank1.glb:run:0.2; a cell
"-" is left empty. SIZE is WIDTHxHEIGHT of the whole picture.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import numpy  # noqa: E402
from mathutils import Vector  # noqa: E402

# Blender 3.4's glTF importer still names numpy's old alias of bool, which NumPy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import kit  # noqa: E402


def import_cell(path, clip, seconds, offset):
    before = set(bpy.data.objects)
    actions_before = set(bpy.data.actions)
    bpy.ops.import_scene.gltf(filepath=path)
    new = [o for o in bpy.data.objects if o not in before]
    actions = [a for a in bpy.data.actions if a not in actions_before]
    # Skinned meshes follow their armature wherever it goes: move only the armature (and
    # meshes without one), or they would be moved twice.
    top = [o for o in new if o.parent is None
           and not any(m.type == "ARMATURE" for m in getattr(o, "modifiers", []))]
    turn = math.radians(float(os.environ.get("PREVIEW_TURN", "0")))
    for o in top:
        o.location = Vector(offset)
        o.rotation_mode = "XYZ"
        o.rotation_euler = (0, 0, turn)
    # A round patch of floor under each model, to see its feet (or its back) touch down.
    bpy.ops.mesh.primitive_circle_add(vertices=32, radius=float(os.environ.get(
        "PREVIEW_FLOOR", "0.9")), fill_type="NGON", location=offset)
    arm = next((o for o in new if o.type == "ARMATURE"), None)
    for o in new:
        if o.type == "MESH" and o.name.startswith("Body_LOD1"):
            o.hide_render = True
    if arm and clip:
        wanted = [a for a in actions if a.name == clip or a.name.startswith(clip + "_")
                  or a.name.split(".")[0] == clip]
        if not wanted:
            raise SystemExit(f"{path}: no clip {clip} among {[a.name for a in actions]}")
        arm.animation_data_create()
        arm.animation_data.action = wanted[0]
        for track in list(arm.animation_data.nla_tracks):
            arm.animation_data.nla_tracks.remove(track)
    return arm, seconds


def main():
    args = kit.script_args()
    out, size, columns, cells = args[0], args[1], int(args[2]), args[3:]
    width, height = (int(v) for v in size.split("x"))
    kit.reset_scene()
    scene = bpy.context.scene
    rows = math.ceil(len(cells) / columns)
    spacing = float(os.environ.get("PREVIEW_SPACING", "1.4"))
    posed = []
    for i, cell in enumerate(cells):
        if cell == "-":
            continue
        parts = cell.split(":")
        path = parts[0]
        clip = parts[1] if len(parts) > 1 else None
        seconds = float(parts[2]) if len(parts) > 2 else 0.0
        col, row = i % columns, i // columns
        offset = ((col - (columns - 1) / 2) * spacing, 0, ((rows - 1) / 2 - row) * spacing * 1.45)
        posed.append(import_cell(path, clip, seconds, offset))
    # Every armature is evaluated at its own time: step through the frames one by one.
    for arm, seconds in posed:
        if arm is None or not arm.animation_data or not arm.animation_data.action:
            continue
        action = arm.animation_data.action
        # Bake the one pose as the rest of the action so the frame set below poses it.
        scene.frame_set(0)
        frame = seconds * scene.render.fps
        for fc in action.fcurves:
            v = fc.evaluate(frame)
            for kp in fc.keyframe_points:
                kp.co.y = v
                kp.handle_left.y = kp.handle_right.y = v
    scene.frame_set(0)

    cam_data = bpy.data.cameras.new("Camera")
    cam_data.type = "ORTHO"
    extent = float(os.environ.get("PREVIEW_EXTENT", "0"))
    cam_data.ortho_scale = extent or max(columns * spacing, rows * spacing * 1.45 * width / height)
    cam = bpy.data.objects.new("Camera", cam_data)
    scene.collection.objects.link(cam)
    yaw = math.radians(float(os.environ.get("PREVIEW_YAW", "0")))
    pitch = math.radians(float(os.environ.get("PREVIEW_PITCH", "10")))
    target = Vector((0, 0, float(os.environ.get("PREVIEW_TARGET_Z", "0.9"))))
    dist = 60
    cam.location = target + Vector((math.sin(yaw) * math.cos(pitch),
                                    -math.cos(yaw) * math.cos(pitch), math.sin(pitch))) * dist
    cam.rotation_euler = (target - cam.location).to_track_quat("-Z", "Y").to_euler()
    cam_data.clip_end = 200
    scene.camera = cam

    scene.render.engine = "BLENDER_WORKBENCH"
    scene.view_settings.view_transform = "Standard"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "VERTEX"
    shading.show_shadows = True
    shading.shadow_intensity = 0.35
    shading.show_cavity = False
    shading.show_object_outline = True
    shading.show_specular_highlight = True
    scene.display.shadow_shift = 0.1
    scene.display.render_aa = "8"
    scene.render.resolution_x, scene.render.resolution_y = width, height
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = False
    world = bpy.data.worlds.new("World")
    world.color = (0.55, 0.7, 0.9)
    scene.world = world
    scene.render.image_settings.file_format = "PNG"
    scene.render.filepath = os.path.abspath(out)
    bpy.ops.render.render(write_still=True)


if __name__ == "__main__":
    main()
