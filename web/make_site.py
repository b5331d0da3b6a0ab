#!/usr/bin/env python3
"""Assembles the site: the page's own files, the icons drawn here, the web app manifest and the
service worker, whose cache is named by a hash of everything it keeps, so that a new build
replaces the old cache whole.

usage: make_site.py PAGE_FOLDER SITE_FOLDER   (the game's script, wasm and data are in SITE)
"""
import hashlib
import json
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

THEME = "#1d0f16"  # the page's background and the browser's bars
BACKGROUND = "#1d0f16"


def png(size, pixel):
    """A PNG of size x size whose colour at (x, y) in 0..1 is pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            r, g, b, a = pixel((x + 0.5) / size, (y + 0.5) / size)
            rows += bytes(max(0, min(255, int(c * 255 + 0.5))) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(edge, width, v):
    """0 inside (v < edge), 1 outside, with an antialiased band."""
    return max(0.0, min(1.0, (v - edge) / width + 0.5))


def flame_distance(x, y):
    """Rough signed distance to a flame: a circle below, drawn to a point above."""
    cx, cy, r = 0.5, 0.62, 0.2
    # Narrow the shape towards its tip, swaying a little.
    lift = max(0.0, cy - y)
    sway = 0.04 * math.sin(lift * 9.0)
    width = r * max(0.0, 1.0 - (lift / 0.42) ** 1.4) if y < cy else r
    dx = abs(x - cx - sway * (lift > 0))
    if y < cy:
        return dx - width if lift < 0.42 else math.hypot(dx, y - (cy - 0.42))
    return math.hypot(x - cx, y - cy) - r


def icon_pixel(maskable):
    """The icon: a flame over a dark ember-lit ground. A maskable icon keeps its flame inside
    the central circle that every launcher's mask leaves, and fills the whole square."""
    scale = 0.72 if maskable else 1.0
    dark, ember = (0.11, 0.06, 0.09), (0.45, 0.10, 0.08)
    outer, inner, core = (0.93, 0.30, 0.08), (1.0, 0.62, 0.12), (1.0, 0.93, 0.62)

    def pixel(x, y):
        u, v = 0.5 + (x - 0.5) / scale, 0.5 + (y - 0.5) / scale
        glow = max(0.0, 1.0 - math.hypot(u - 0.5, v - 0.72) / 0.75)
        colour = mix(dark, ember, glow * glow)
        d = flame_distance(u, v)
        w = 0.012 / scale
        colour = mix(outer, colour, smooth(0.0, w, d))
        colour = mix(inner, colour, smooth(-0.05, w, d))
        colour = mix(core, colour, smooth(-0.1, w, d))
        alpha = 1.0
        if not maskable:  # a rounded square on its own
            q = max(abs(x - 0.5) - 0.3, abs(y - 0.5) - 0.3)
            corner = math.hypot(max(abs(x - 0.5) - 0.3, 0.0), max(abs(y - 0.5) - 0.3, 0.0))
            outside = corner if q > 0 else q
            alpha = 1.0 - smooth(0.2, 1.5 / 512, outside)
        return (*colour, alpha)

    return pixel


def main():
    page, site = Path(sys.argv[1]), Path(sys.argv[2])
    for item in page.iterdir():
        if item.name != "sw.js":
            shutil.copy(item, site / item.name)
    icons = []
    for size, purpose in ((192, "any"), (512, "any"), (512, "maskable"), (180, "apple")):
        name = f"icon-{size}{'-maskable' if purpose == 'maskable' else ''}.png"
        (site / name).write_bytes(png(size, icon_pixel(purpose in ("maskable", "apple"))))
        if purpose != "apple":
            icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                          "purpose": purpose})
    manifest = {
        "name": "Stillfire",
        "short_name": "Stillfire",
        "description": "Race to the goal while the song plays; freeze when it stops, or burn.",
        "start_url": "./",
        "scope": "./",
        "id": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": icons,
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")

    # Every file the site has is kept for offline play; the version names the cache.
    files = sorted(p.name for p in site.iterdir() if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:16]
    worker = (page / "sw.js").read_text()
    worker = worker.replace("__VERSION__", version).replace(
        "__FILES__", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker)
    (site / "version.txt").write_text(version + "\n")
    print(f"site: {len(files) + 1} files, version {version}")


if __name__ == "__main__":
    main()
