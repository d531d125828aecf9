#!/usr/bin/env python3
"""Writes the character prefab content/Prefab/Player/Char.json: the body, the nine skin models
built from primitive meshes, the carried crate and key, the progress canvas, the ray origin and
the speed trail. Edit the models here and run it from the repository root; the JSON is the file
the game loads, this script only saves typing its hundred meshes by hand."""

import json
import sys

def mesh(name, shape, size, pos, color, rot=None, center=None, shadow=None, poses=None):
    comp = {"type": "MeshRenderer", "shape": shape, "size": size, "color": color}
    if poses: comp["poses"] = poses
    if center: comp["center"] = center
    if shadow: comp["shadow"] = shadow
    node = {"name": name, "position": pos, "components": [comp]}
    if rot: node["rotation"] = rot
    return node

def figure(name, tag_active, body, belly, limbs, head_color, head="sphere", extras=(), eye="#1A1A22"):
    parts = []
    parts.append(mesh("LegL", "cylinder", [0.22, 0.46, 0.22], [-0.15, 0.23, 0], limbs))
    parts.append(mesh("LegR", "cylinder", [0.22, 0.46, 0.22], [0.15, 0.23, 0], limbs))
    parts.append(mesh("Body", "capsule", [0.72, 0.86, 0.58], [0, 0.82, 0], body))
    if belly:
        parts.append(mesh("Belly", "sphere", [0.5, 0.55, 0.2], [0, 0.78, 0.22], belly))
    parts.append(mesh("ArmL", "capsule", [0.18, 0.56, 0.18], [-0.43, 0.86, 0], body, rot=[0, 0, -12]))
    parts.append(mesh("ArmR", "capsule", [0.18, 0.56, 0.18], [0.43, 0.86, 0], body, rot=[0, 0, 12]))
    if head == "sphere":
        parts.append(mesh("Head", "sphere", [0.72, 0.68, 0.68], [0, 1.4, 0], head_color))
    else:
        parts.append(mesh("Head", "box", [0.66, 0.6, 0.6], [0, 1.4, 0], head_color))
    parts.append(mesh("EyeL", "sphere", [0.1, 0.13, 0.06], [-0.14, 1.45, 0.33], eye))
    parts.append(mesh("EyeR", "sphere", [0.1, 0.13, 0.06], [0.14, 1.45, 0.33], eye))
    parts.extend(extras)
    # The renderer poses the model from the pose table its first mesh names.
    for p in parts:
        p["components"][0]["poses"] = "Char"
    return {
        "name": name,
        "tag": "Skin",
        "layer": "Ignore Raycast",
        "active": tag_active,
        "components": [{"type": "Animator", "controller": "Anim/Char"}],
        "children": parts,
    }

skins = [
    # The default: a sunny yellow walker in blue trousers.
    figure("char_01", True, "#F6C445", None, "#3B6FD8", "#F6C445",
           extras=[mesh("Cheeks", "box", [0.5, 0.06, 0.02], [0, 1.33, 0.34], "#F08A7A")]),
    # Red with a white cap and visor.
    figure("Skin_02", False, "#E0483E", None, "#2E2E3A", "#F2D3B3",
           extras=[mesh("Cap", "sphere", [0.74, 0.42, 0.72], [0, 1.62, 0], "#FFFFFF"),
                   mesh("Visor", "box", [0.5, 0.05, 0.32], [0, 1.6, 0.42], "#FFFFFF")]),
    # Green alien with an antenna.
    figure("Skin_03", False, "#5BC45B", "#B8F0A8", "#3D8F3D", "#5BC45B", eye="#101010",
           extras=[mesh("Antenna", "cylinder", [0.05, 0.35, 0.05], [0, 1.85, 0], "#3D8F3D"),
                   mesh("AntennaTip", "sphere", [0.16, 0.16, 0.16], [0, 2.05, 0], "#FF5DA2")]),
    # Steel robot: box head, visor, chest light.
    figure("Skin_04", False, "#9AA6B8", None, "#5D6778", "#C9D2DE", head="box", eye="#38E1FF",
           extras=[mesh("ChestLight", "box", [0.2, 0.2, 0.04], [0, 0.95, 0.3], "#FF4040"),
                   mesh("EarL", "cylinder", [0.12, 0.1, 0.12], [-0.36, 1.4, 0], "#5D6778", rot=[0, 0, 90]),
                   mesh("EarR", "cylinder", [0.12, 0.1, 0.12], [0.36, 1.4, 0], "#5D6778", rot=[0, 0, 90])]),
    # Pink bunny with long ears.
    figure("Skin_05", False, "#F7A8C8", "#FFFFFF", "#F7A8C8", "#F7A8C8",
           extras=[mesh("EarL", "capsule", [0.16, 0.62, 0.1], [-0.16, 1.9, 0], "#F7A8C8", rot=[0, 0, 8]),
                   mesh("EarR", "capsule", [0.16, 0.62, 0.1], [0.16, 1.9, 0], "#F7A8C8", rot=[0, 0, -8]),
                   mesh("Nose", "sphere", [0.09, 0.07, 0.05], [0, 1.36, 0.34], "#E04A7A")]),
    # Night ninja with a red headband.
    figure("Skin_06", False, "#24242E", None, "#24242E", "#24242E", eye="#FFFFFF",
           extras=[mesh("Mask", "box", [0.56, 0.14, 0.04], [0, 1.45, 0.32], "#F2D3B3"),
                   mesh("Band", "cylinder", [0.76, 0.1, 0.72], [0, 1.56, 0], "#D22B2B"),
                   mesh("BandTail", "box", [0.06, 0.06, 0.3], [0.12, 1.55, -0.45], "#D22B2B", rot=[20, 0, 0])]),
    # Orange gentleman in a black top hat.
    figure("Skin_07", False, "#F08A24", "#FFE2C2", "#5A3A1E", "#F2D3B3",
           extras=[mesh("HatBrim", "cylinder", [0.8, 0.05, 0.8], [0, 1.7, 0], "#18181C"),
                   mesh("HatTop", "cylinder", [0.5, 0.46, 0.5], [0, 1.95, 0], "#18181C"),
                   mesh("HatBand", "cylinder", [0.52, 0.08, 0.52], [0, 1.77, 0], "#C0392B")]),
    # Purple wizard with a stacked pointed hat.
    figure("Skin_08", False, "#7B4FC9", None, "#4A2F80", "#F2D3B3",
           extras=[mesh("Beard", "sphere", [0.44, 0.36, 0.2], [0, 1.2, 0.3], "#EDEDED"),
                   mesh("Hat1", "cylinder", [0.78, 0.16, 0.78], [0, 1.72, 0], "#4A2F80"),
                   mesh("Hat2", "cylinder", [0.5, 0.22, 0.5], [0, 1.9, 0], "#4A2F80"),
                   mesh("Hat3", "cylinder", [0.28, 0.22, 0.28], [0, 2.1, 0], "#4A2F80"),
                   mesh("Star", "sphere", [0.14, 0.14, 0.14], [0, 2.26, 0], "#FFD84A")]),
    # Penguin: black back, white front, yellow beak and feet.
    figure("Skin_09", False, "#1F2430", "#FFFFFF", "#F5B52E", "#1F2430", eye="#FFFFFF",
           extras=[mesh("Face", "sphere", [0.5, 0.44, 0.2], [0, 1.38, 0.24], "#FFFFFF"),
                   mesh("Beak", "box", [0.16, 0.08, 0.16], [0, 1.33, 0.4], "#F5B52E"),
                   mesh("PupilL", "sphere", [0.06, 0.06, 0.04], [-0.12, 1.46, 0.36], "#101010"),
                   mesh("PupilR", "sphere", [0.06, 0.06, 0.04], [0.12, 1.46, 0.36], "#101010")]),
]

def rect(size, pos=None):
    r = {"type": "RectTransform", "sizeDelta": size}
    if pos:
        r["anchoredPosition"] = pos
    return r

char = {
    "name": "Char",
    "tag": "Player",
    "layer": "Ignore Raycast",
    "components": [
        {"type": "Rigidbody", "mass": 1, "useGravity": True, "freezeRotation": True, "friction": 0},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6, "center": [0, 0.8, 0]},
    ],
    "children": skins + [
        {
            "name": "Crate",
            "layer": "Ignore Raycast",
            "active": False,
            "position": [0, 1.67, 0],
            "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.8], "center": [0, 0.48, 0]}],
            "children": [
                mesh("Box", "box", [0.8, 0.8, 0.8], [0, 0.48, 0], "#B7793F"),
                mesh("BandTop", "box", [0.84, 0.1, 0.84], [0, 0.84, 0], "#7A4A22"),
                mesh("BandBottom", "box", [0.84, 0.1, 0.84], [0, 0.12, 0], "#7A4A22"),
                mesh("Slat", "box", [0.84, 0.8, 0.1], [0, 0.48, 0], "#8E5A2C", rot=[0, 45, 0]),
            ],
        },
        {
            "name": "Key",
            "layer": "Ignore Raycast",
            "active": False,
            "position": [0, 1.67, 0],
            "components": [{"type": "SphereCollider", "radius": 0.4, "center": [0, 0.35, 0], "isTrigger": True}],
            "children": [
                mesh("Ring", "cylinder", [0.34, 0.08, 0.34], [0, 0.55, 0], "#FFC83D", rot=[90, 0, 0]),
                mesh("Shaft", "box", [0.08, 0.42, 0.08], [0, 0.22, 0], "#FFC83D"),
                mesh("Tooth1", "box", [0.16, 0.06, 0.06], [0.08, 0.06, 0], "#FFC83D"),
                mesh("Tooth2", "box", [0.12, 0.06, 0.06], [0.06, 0.16, 0], "#FFC83D"),
                {
                    "name": "Particles (1)",
                    "position": [0, 0.4, 0],
                    "components": [{
                        "type": "ParticleSystem", "duration": 1, "loop": True, "playOnAwake": True,
                        "startLifetime": [0.5, 0.9], "startSpeed": [0.2, 0.6], "startSize": [0.06, 0.14],
                        "startColors": ["#FFF2A8", "#FFD84A", "#FFFFFF"], "endColor": "#FFD84A00",
                        "rateOverTime": 14, "shape": "Sphere", "shapeRadius": 0.35,
                        "simulationSpace": "World", "gravityModifier": -0.05, "maxParticles": 40,
                    }],
                },
            ],
        },
        {
            "name": "Canvas",
            "active": False,
            "position": [0, 2.75, 0],
            "scale": [0.01, 0.01, 0.01],
            "components": [rect([120, 120]), {"type": "Canvas", "renderMode": "World"}],
            "children": [
                {
                    "name": "ring",
                    "components": [rect([120, 120]), {"type": "Image", "color": "#1B2433AA"}],
                },
                {
                    "name": "fill",
                    "components": [rect([104, 104]),
                                   {"type": "Image", "color": "#5BE37A", "imageType": "Filled",
                                    "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": True,
                                    "fillAmount": 0}],
                },
                {
                    "name": "hand",
                    "components": [rect([56, 56], [34, -34]), {"type": "Image", "color": "#FFFFFF"},
                                   {"type": "Animator", "controller": "Anim/hand"}],
                },
            ],
        },
        {"name": "RayPoint", "position": [0, 0.6, 0.45]},
        {
            "name": "fx_SpeedTrail",
            "active": False,
            "position": [0, 0.35, -0.25],
            "components": [{
                "type": "ParticleSystem", "duration": 1, "loop": True, "playOnAwake": False,
                "startLifetime": [0.3, 0.5], "startSpeed": [0.1, 0.3], "startSize": [0.18, 0.3],
                "startColors": ["#7FE7FF", "#B5F3FF", "#FFFFFF"], "endColor": "#7FE7FF00",
                "endSizeScale": 0.3, "rateOverTime": 40, "shape": "Sphere", "shapeRadius": 0.25,
                "simulationSpace": "World", "maxParticles": 60,
            }],
        },
    ],
}


def dumps(o, ind=0):
    sp = "  " * ind
    if isinstance(o, dict):
        simple = all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)) for v in o.values())
        line = "{" + ", ".join(json.dumps(k) + ": " + dumps(v, 0) for k, v in o.items()) + "}"
        if simple and len(line) + len(sp) <= 110:
            return line
        items = [sp + "  " + json.dumps(k) + ": " + dumps(v, ind + 1) for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + sp + "}"
    if isinstance(o, list):
        if all(not isinstance(x, (dict, list)) for x in o):
            return "[" + ", ".join(json.dumps(x) for x in o) + "]"
        return "[\n" + ",\n".join(sp + "  " + dumps(x, ind + 1) for x in o) + "\n" + sp + "]"
    return json.dumps(o)

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "content/Prefab/Player/Char.json"
    with open(out, "w") as f:
        f.write(dumps(char) + "\n")
