#!/usr/bin/env python3
"""Writes the prototype rig's scene content/scenes/Prototype.json: a hub, an input reader, a
body moved by hub events across a lava strip towards a fall zone, a health label, and a second
ball rolled by keyboard torque. Run from the repository root: python3 tools/protogen.py
"""
import os

from uikit import GOLD, label, rect, write

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Prototype.json")


def block(name, pos, size, color, tag=None, trigger=False, extra=(), mesh="box", material=None):
    look = {"mesh": mesh, "color": color}
    if material:
        look["material"] = material  # tinted by color
    o = {"name": name, "transform": {"position": list(pos), "scale": list(size)},
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": trigger}},
                        {"type": "MeshRenderer", "fields": look}, *extra]}
    if tag:
        o["tag"] = tag
    if trigger:
        o["layer"] = 2
    return o


def scene():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0, "expand": True}}, rect((0, 0), (1, 1)),
                                               {"type": "UIManager", "fields": {"gameOverText": "Canvas/GameOver",
                                                                                "playerHealth": "Canvas/Health"}}],
              "children": [label("Title", "Prototype: arrow keys move the block", (0.5, 0.95), font=48),
                           label("HealthCaption", "Health", (0.3, 0.88), (400, 100), 56),
                           label("Health", "100", (0.6, 0.88), (300, 100), 64, GOLD),
                           {**label("GameOver", "Game over", (0.5, 0.6), (900, 200), 120, (1, 0.3, 0.25, 1)), "active": False}]}
    return {"settings": {"skybox": "Skyboxes/Day", "ambient": [0.5, 0.5, 0.55]}, "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 9, -9], "rotation": [40, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "Directional Light", "transform": {"rotation": [50, -30, 0]}},
        # The hub: a death shows the game-over label (through the switch beside it), health
        # changes go to the label.
        {"name": "GM", "components": [{"type": "PanelSwitch", "fields": {"show": ["Canvas/GameOver"]}},
                                      {"type": "GM", "fields": {"onPlayerDeath": [{"target": "GM", "operation": "Show"}],
                                                                "healthLabels": ["Canvas"]}}]},
        {"name": "InputManager", "components": [{"type": "InputManager", "fields": {"gameManager": "GM"}}]},
        block("Floor", (0, -0.25, 4), (8, 0.5, 16), [0.36, 0.62, 0.38, 1], material="Materials/Track"),
        block("Lava", (0, 0.5, 3), (8, 1, 1.5), [1, 0.35, 0.1, 1], "Lava", trigger=True),
        block("Edge", (0, 0.5, 11.5), (8, 1, 1), [0.1, 0.1, 0.12, 1], trigger=True, extra=[{"type": "PlayerFall"}]),
        {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.5, 0]},
         "components": [{"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                        {"type": "BoxCollider", "fields": {}},
                        {"type": "MeshRenderer", "fields": {"mesh": "box", "color": [0.2, 0.5, 0.95, 1]}},
                        {"type": "PC", "fields": {"speed": 4}}]},
        {"name": "RollingBall", "transform": {"position": [3, 0.5, 1]},
         "components": [{"type": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0.5}},
                        {"type": "SphereCollider", "fields": {"radius": 0.5}},
                        {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0.95, 0.8, 0.2, 1]}},
                        {"type": "PlayerControllerD", "fields": {"Speed": 40}}]},
        canvas,
    ]}


if __name__ == "__main__":
    write(OUT, scene())
