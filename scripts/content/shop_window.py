#!/usr/bin/env python3
"""Writes the skin shop window content/ui/Win_ShopWindow.json: the balance, the close button, the
3D preview with one model per skin (the models of char_prefab.py, facing the viewer), the buy and
video buttons, and the list of cells (a 3 x 3 grid laid out by a GridLayoutGroup; the template
cell "Scroll/Lines/Item" is copied once per shop row). Run it from the repository root after
changing the skins or the layout; the JSON is the file the game loads.

Layout for a portrait phone (750 wide): the top bar is anchored to the top edge, the list to the
bottom edge, and the preview and buttons sit between them around the screen's middle."""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import char_prefab  # noqa: E402


def rt(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)})
    if pivot:
        r["pivot"] = list(pivot)
    return r


def node(name, comps, children=(), active=True):
    n = {"name": name, "layer": "UI", "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(color="#FFFFFF", sprite=None, raycast=False, aspect=False):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if aspect:
        i["preserveAspect"] = True
    return i


def text(value, size, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False}


def preview_model(skin):
    """A skin model of the character, renamed "Skin_0<id>" and set up for the UI layer."""
    m = json.loads(json.dumps(skin))
    if m["name"] == "char_01":
        m["name"] = "Skin_01"
    m["layer"] = "UI"
    m["active"] = False
    m["position"] = [0, -150, 0]
    m["rotation"] = [0, 160, 0]
    m["scale"] = [150, 150, 150]
    for part in m["children"]:
        part["layer"] = "UI"
        part["components"][0]["shadow"] = "off"
    return m


cell = node("Item", [rt((190, 190)), image("#2A3558", raycast=True), {"type": "Button"}], [
    node("imgSelect", [rt((206, 206)), image(sprite="UI/shop_frame")], active=False),
    node("imgIcon", [rt((150, 150)), image(sprite="UI/Skin/Skin_1", aspect=True)]),
    node("imgUnknow", [rt((190, 190)), image("#151B2E")], [
        node("Text", [rt((190, 190)), text("?", 110, "#5A6790")]),
    ], active=False),
    node("bgOK", [rt((56, 56), (-12, -12), anchor=(1, 1), pivot=(1, 1)), image(sprite="UI/shop_ok", aspect=True)],
         active=False),
])

window = node("Win_ShopWindow", [
    rt(None, stretch=True),
    {"type": "WindowInfo", "windowType": "Modal", "openAnimType": "Alpha", "closeAnimType": "Alpha",
     "animTime": 0.2, "mask": False, "group": 0},
    {"type": "ShopWindow"},
], [
    # Takes every tap that misses a control, so nothing reaches the HUD below.
    node("Shade", [rt(None, stretch=True), image("#0E1530", raycast=True)]),
    node("txtTitle", [rt((400, 80), (0, -76), anchor=(0.5, 1)), text("SKINS", 56, "#FFE27A")]),
    node("bgCoin", [rt((220, 72), (24, -40), anchor=(0, 1), pivot=(0, 1)), image(sprite="UI/bar_bg", aspect=True)], [
        node("Image", [rt((60, 60), (38, 0), anchor=(0, 0.5)), image(sprite="UI/coin_08", aspect=True)]),
        node("Text", [rt((130, 60), (134, 0), anchor=(0, 0.5)), text("0", 40, align="MiddleLeft")]),
    ]),
    node("btnClose", [rt((96, 96), (-24, -28), anchor=(1, 1), pivot=(1, 1)), image("#FFFFFF22", raycast=True),
                      {"type": "Button"}], [
        node("Text", [rt((96, 96)), text("X", 56)]),
    ]),
    node("Glow", [rt((400, 400), (0, 320)), image("#FFFFFF14")]),
    node("Character", [rt((360, 400), (0, 320))], [
        {"name": "Char", "layer": "UI", "components": [rt((360, 400))],
         "children": [preview_model(s) for s in char_prefab.skins]},
    ]),
    node("btnGet", [rt((300, 110), (-165, 60)), image("#F2A900", raycast=True), {"type": "Button"}], [
        node("Image", [rt((56, 56), (-90, 0)), image(sprite="UI/coin_08", aspect=True)]),
        node("Text", [rt((180, 80), (30, 0)), text("0", 48, align="MiddleLeft")]),
        node("unable", [rt((300, 110)), image("#3A3A46C8", raycast=False)], [
            node("Text", [rt((300, 40), (0, -38)), text("not enough coins", 24, "#DADAE0")]),
        ], active=False),
    ], active=False),
    node("btnAD", [rt((300, 110), (165, 60)), image("#36C15A", raycast=True), {"type": "Button"}], [
        node("Text", [rt((280, 60), (0, 14)), text("FREE", 44)]),
        node("txtVideo", [rt((280, 40), (0, -32)), text("watch a video", 26, "#E8FFE8")]),
    ], active=False),
    node("Scroll", [rt((700, 620), (0, 30), anchor=(0.5, 0), pivot=(0.5, 0))], [
        node("Lines", [rt((700, 812), (0, -406), anchor=(0.5, 1)),
                       {"type": "GridLayoutGroup", "cellSize": [190, 190], "spacing": [30, 20], "columns": 3,
                        "paddingTop": 10}], [cell]),
    ]),
])

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "content/ui/Win_ShopWindow.json"
    with open(out, "w") as f:
        f.write(char_prefab.dumps(window) + "\n")
