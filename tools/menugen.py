#!/usr/bin/env python3
"""Writes the menu scene content/scenes/Main Menu.json from one module per part of the menu
under tools/menu/, so each part (main buttons, shop, level select, settings, scenery, day/night) is
described and reviewed on its own. Run from the repository root: python3 tools/menugen.py

Each module may define:
  objects()  -> scene objects outside the canvas (camera, lights, 3D models, sound)
  canvas()   -> children of the canvas, drawn in module order (later ones on top)
  overlays() -> canvas children that must sit above every panel (quit confirmation, loading)
  settings() -> entries merged into the scene's render settings
  canvas_components() -> behaviours that sit on the canvas object itself
  back_actions() -> what the back key does while a panel of this module is open:
                    [{"panel": "Canvas/Shop", "target": "Canvas/Shop/Close", "operation": "Switch"}];
                    the main module's back_key(actions) turns the list (topmost panels first)
                    into the canvas behaviour that handles the key
  resources() -> {resource path: document} written under content/resources (animator
                 controllers and the like that the module's objects use)
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from uikit import rect, write  # noqa: E402

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = os.path.join(CONTENT, "scenes", "Main Menu.json")
# Draw order of the canvas: the main screen first, the panels it opens over it.
# The day/night backdrop comes first: it lies behind everything else on the canvas.
PARTS = ["daynight", "main", "scenery", "shop", "levels", "settings"]


def parts():
    found = []
    for name in PARTS:
        path = os.path.join(os.path.dirname(__file__), "menu", name + ".py")
        if os.path.exists(path):
            found.append(importlib.import_module("menu." + name))
    return found


def collect(modules, hook):
    out = []
    for m in modules:
        if hasattr(m, hook):
            out.extend(getattr(m, hook)())
    return out


def scene():
    modules = parts()
    settings = {"ambient": [0.55, 0.55, 0.6]}
    for m in modules:
        if hasattr(m, "settings"):
            settings.update(m.settings())
    back = collect(reversed(modules), "back_actions")
    key = [m.back_key(back) for m in modules if hasattr(m, "back_key")]
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0, "expand": True}}, rect((0, 0), (1, 1))]
              + collect(modules, "canvas_components") + key,
              "children": collect(modules, "canvas") + collect(modules, "overlays")}
    return {"settings": settings, "objects": collect(modules, "objects") + [canvas]}


def resources():
    for m in parts():
        if hasattr(m, "resources"):
            for path, doc in m.resources().items():
                write(os.path.join(CONTENT, "resources", path + ".json"), doc)


if __name__ == "__main__":
    write(OUT, scene())
    resources()
