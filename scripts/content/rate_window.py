#!/usr/bin/env python3
"""Writes the rating prompt content/ui/Win_RateWindow.json: a card in the middle of the screen with
a question and the yes and no buttons at "Root/BG/btnYes" and "Root/BG/btnNo". It sits on the
modal canvas, above the HUD, with the darkening mask behind it, in a group of its own (2) so that
opening it closes no other window. Run it from the repository root."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import char_prefab  # noqa: E402
from shop_window import image, node, rt, text  # noqa: E402


def button(name, pos, color, label):
    return node(name, [rt((250, 100), pos), image(color, raycast=True), {"type": "Button"}], [
        node("Text", [rt((250, 100)), text(label, 40)]),
    ])


window = node("Win_RateWindow", [
    rt(None, stretch=True),
    {"type": "WindowInfo", "windowType": "Modal", "openAnimType": "Scale", "closeAnimType": "Scale",
     "animTime": 0.25, "mask": True, "group": 2},
    {"type": "RateWindow"},
], [
    node("Root", [rt(None, stretch=True)], [
        node("BG", [rt((600, 460)), image("#26305A", raycast=True)], [
            node("txtTitle", [rt((540, 80), (0, 150)), text("Enjoying the game?", 48, "#FFE27A")]),
            node("txtBody", [rt((540, 120), (0, 40)), text("Rate it in the store\nand tell us what you think!", 32,
                                                          "#DDE3F5")]),
            node("Stars", [rt((540, 60), (0, -50)), text("*  *  *  *  *", 48, "#FFC83A")]),
            button("btnNo", (-140, -160), "#FFFFFF22", "Later"),
            button("btnYes", (140, -160), "#36C15A", "Rate"),
        ]),
    ]),
])

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "content/ui/Win_RateWindow.json"
    with open(out, "w") as f:
        f.write(char_prefab.dumps(window) + "\n")
