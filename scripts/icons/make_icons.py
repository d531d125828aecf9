#!/usr/bin/env python3
"""Rasterises the flat vector icons of a JSON description into PNG sprites.

    scripts/icons/make_icons.py scripts/icons/hud.json content/Atlas/UI

The description is {"icons": {"name": {"size": [w, h], "shapes": [...]}}} with the shapes the
renderer's vector icons know (circle, ring, rect with an optional corner radius, polygon, line),
in icon pixels with the origin at the top left and y down, painted in order with 4 x 4 samples
per pixel. The PNGs are committed; run this again after editing the description.
Only the standard library is used (zlib and struct write the PNG).
"""
import json
import math
import struct
import sys
import zlib
from pathlib import Path

SAMPLES = 4


def hex_color(text):
    t = text.lstrip("#")
    if len(t) not in (6, 8):
        raise ValueError(f"bad colour {text}")
    vals = [int(t[i:i + 2], 16) / 255.0 for i in range(0, len(t), 2)]
    if len(vals) == 3:
        vals.append(1.0)
    return vals


def seg_dist(px, py, ax, ay, bx, by):
    abx, aby = bx - ax, by - ay
    l2 = abx * abx + aby * aby
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * abx + (py - ay) * aby) / l2))
    dx, dy = px - (ax + abx * t), py - (ay + aby * t)
    return math.hypot(dx, dy)


def make_shape(s):
    kind = s["type"]
    if kind == "circle":
        cx, cy = s["center"]
        r = s["radius"]
        return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)
    if kind == "ring":
        cx, cy = s["center"]
        r, w = s["radius"], s["width"]
        lo, hi = r - w / 2, r + w / 2
        return (lambda x, y: lo <= math.hypot(x - cx, y - cy) <= hi), (cx - hi, cy - hi, cx + hi, cy + hi)
    if kind == "rect":
        (x0, y0), (x1, y1) = s["min"], s["max"]
        r = max(0.0, min(s.get("radius", 0), (x1 - x0) / 2, (y1 - y0) / 2))

        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return inside, (x0, y0, x1, y1)
    if kind == "polygon":
        pts = [tuple(p) for p in s["points"]]

        def inside(x, y):
            inn = False
            j = len(pts) - 1
            for i in range(len(pts)):
                ax, ay = pts[i]
                bx, by = pts[j]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    inn = not inn
                j = i
            return inn
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return inside, (min(xs), min(ys), max(xs), max(ys))
    if kind == "line":
        (ax, ay), (bx, by) = s["from"], s["to"]
        h = s["width"] / 2
        return (lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= h), (
            min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h)
    raise ValueError(f"unknown shape {kind}")


def rasterise(icon):
    w, h = (int(v) for v in icon["size"])
    acc = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied RGBA
    for s in icon["shapes"]:
        inside, (bx0, by0, bx1, by1) = make_shape(s)
        c = hex_color(s.get("color", "#FFFFFF"))
        for y in range(max(0, int(by0) - 1), min(h, int(math.ceil(by1)) + 1)):
            for x in range(max(0, int(bx0) - 1), min(w, int(math.ceil(bx1)) + 1)):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        hits += inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                if not hits:
                    continue
                a = c[3] * hits / (SAMPLES * SAMPLES)
                p = acc[y * w + x]
                for k in range(3):
                    p[k] = c[k] * a + p[k] * (1 - a)
                p[3] = a + p[3] * (1 - a)
    rows = bytearray()
    for y in range(h):
        rows.append(0)  # filter: none
        for x in range(w):
            r, g, b, a = acc[y * w + x]
            for v in (r / a if a > 0 else 0, g / a if a > 0 else 0, b / a if a > 0 else 0, a):
                rows.append(int(round(max(0.0, min(1.0, v)) * 255)))
    return w, h, bytes(rows)


def png(w, h, raw):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icons.py DESCRIPTION.json OUT_DIR")
    desc = json.loads(Path(sys.argv[1]).read_text())
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for name, icon in desc["icons"].items():
        w, h, raw = rasterise(icon)
        (out / f"{name}.png").write_bytes(png(w, h, raw))
        print(f"{name}.png {w}x{h}")


if __name__ == "__main__":
    main()
