#!/usr/bin/env python3
"""Draws the shop's sprites: one icon per skin (content/Atlas/UI/Skin/Skin_<id>.png, a front view
of the skin's figure in its colours, matching the models of scripts/content/char_prefab.py) and
the cell marks in content/Atlas/UI (shop_ok, the in-use tick; shop_frame, the selection frame).

    scripts/icons/skins.py            # from the repository root

Shapes are those of make_icons.py (pixels, origin top left, y down), painted in order.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_icons  # noqa: E402

SIZE = 128


def circle(c, r, color):
    return {"type": "circle", "center": c, "radius": r, "color": color}


def rect(x0, y0, x1, y1, color, radius=0):
    return {"type": "rect", "min": [x0, y0], "max": [x1, y1], "radius": radius, "color": color}


def line(a, b, width, color):
    return {"type": "line", "from": a, "to": b, "width": width, "color": color}


def poly(points, color):
    return {"type": "polygon", "points": points, "color": color}


def figure(body, limbs, head, eye="#1A1A22", belly=None, box_head=False, behind=(), face=(), top=()):
    """A standing figure: `behind` is painted before the head, `face` before the eyes, `top` last."""
    s = [
        rect(47, 94, 60, 118, limbs, 5),
        rect(68, 94, 81, 118, limbs, 5),
        line([40, 66], [30, 92], 11, body),
        line([88, 66], [98, 92], 11, body),
        rect(37, 58, 91, 102, body, 18),
    ]
    if belly:
        s.append(circle([64, 82], 14, belly))
    s.extend(behind)
    s.append(rect(40, 18, 88, 62, head, 7) if box_head else circle([64, 40], 25, head))
    s.extend(face)
    s.append(circle([55, 42], 4, eye))
    s.append(circle([73, 42], 4, eye))
    s.extend(top)
    return {"size": [SIZE, SIZE], "shapes": s}


# Skin id -> its figure, in the colours of the models.
SKINS = {
    1: figure("#F6C445", "#3B6FD8", "#F6C445",
              top=[circle([49, 51], 4, "#F08A7A"), circle([79, 51], 4, "#F08A7A")]),
    2: figure("#E0483E", "#2E2E3A", "#F2D3B3",
              top=[rect(39, 13, 89, 31, "#FFFFFF", 9), rect(62, 26, 100, 32, "#FFFFFF", 3)]),
    3: figure("#5BC45B", "#3D8F3D", "#5BC45B", eye="#101010", belly="#B8F0A8",
              behind=[line([64, 20], [64, 8], 3, "#3D8F3D"), circle([64, 7], 6, "#FF5DA2")]),
    4: figure("#9AA6B8", "#5D6778", "#C9D2DE", eye="#38E1FF", box_head=True,
              behind=[rect(33, 32, 41, 48, "#5D6778", 2), rect(87, 32, 95, 48, "#5D6778", 2)],
              top=[rect(58, 70, 70, 80, "#FF4040", 2)]),
    5: figure("#F7A8C8", "#F7A8C8", "#F7A8C8", belly="#FFFFFF",
              behind=[rect(49, 0, 60, 28, "#F7A8C8", 5), rect(68, 0, 79, 28, "#F7A8C8", 5)],
              top=[circle([64, 50], 3.5, "#E04A7A")]),
    6: figure("#24242E", "#24242E", "#24242E", eye="#FFFFFF",
              face=[rect(44, 36, 84, 48, "#F2D3B3", 4)],
              top=[rect(40, 21, 88, 29, "#D22B2B", 3), line([88, 25], [106, 34], 4, "#D22B2B")]),
    7: figure("#F08A24", "#5A3A1E", "#F2D3B3", belly="#FFE2C2",
              top=[rect(46, 0, 82, 18, "#18181C", 2), rect(46, 11, 82, 15, "#C0392B"),
                   rect(34, 16, 94, 22, "#18181C", 3)]),
    8: figure("#7B4FC9", "#4A2F80", "#F2D3B3",
              top=[poly([[46, 54], [82, 54], [64, 76]], "#EDEDED"),
                   poly([[38, 24], [90, 24], [64, 0]], "#4A2F80"), circle([64, 5], 5, "#FFD84A")]),
    9: figure("#1F2430", "#F5B52E", "#1F2430", eye="#FFFFFF", belly="#FFFFFF",
              face=[circle([64, 45], 17, "#FFFFFF")],
              top=[circle([55, 43], 2, "#101010"), circle([73, 43], 2, "#101010"),
                   poly([[57, 50], [71, 50], [64, 59]], "#F5B52E")]),
}

MARKS = {
    # The in-use tick: a green disc with a white check.
    "shop_ok": {"size": [64, 64], "shapes": [
        circle([32, 32], 30, "#2E9E4F"), circle([32, 30], 28, "#43C463"),
        line([18, 32], [28, 42], 7, "#FFFFFF"), line([28, 42], [47, 21], 7, "#FFFFFF")]},
    # The selection frame: a rounded golden border, open in the middle.
    "shop_frame": {"size": [128, 128], "shapes": [
        line([8, 8], [120, 8], 9, "#FFC83A"), line([120, 8], [120, 120], 9, "#FFC83A"),
        line([120, 120], [8, 120], 9, "#FFC83A"), line([8, 120], [8, 8], 9, "#FFC83A")]},
}


def write(out, name, icon):
    w, h, raw = make_icons.rasterise(icon)
    (out / f"{name}.png").write_bytes(make_icons.png(w, h, raw))
    print(f"{out / name}.png {w}x{h}")


def main():
    root = Path(__file__).resolve().parents[2] / "content" / "Atlas" / "UI"
    skins = root / "Skin"
    skins.mkdir(parents=True, exist_ok=True)
    for skin_id, icon in SKINS.items():
        write(skins, f"Skin_{skin_id}", icon)
    for name, icon in MARKS.items():
        write(root, name, icon)


if __name__ == "__main__":
    main()
