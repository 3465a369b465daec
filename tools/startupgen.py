#!/usr/bin/env python3
"""Writes the start-up scene content/scenes/Startup.json (the splash a player sees while the ad
manager gathers consent and hands over to the menu) and the ad manager's settings asset
content/resources/Ads/AdSetting.json. Run from the repository root: python3 tools/startupgen.py
"""
import os

from uikit import GOLD, full, label, rect, write

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = os.path.join(CONTENT, "scenes", "Startup.json")
SETTINGS = "Ads/AdSetting"
NEXT_SCENE = "Main Menu"

# Ad unit identifiers of the simulated ad network. Real identifiers are account data and go
# here (content), never into code.
AD_UNITS = {
    "AdmobAppID": "rollcourse-test-app",
    "gpAdmobBannerID": "rollcourse-test-banner",
    "gpAdmobBannerIDlarge": "rollcourse-test-banner-rectangle",
    "gpAdmobInterstitialID1": "rollcourse-test-interstitial",
    "gpAdmobRewardedVideoID": "rollcourse-test-rewarded",
    "gpAdmobrewardedinitID": "rollcourse-test-rewarded-init",
    "gpAdmobAppOpenID": "rollcourse-test-app-open",
}

SKY_TOP = [0.16, 0.42, 0.86, 1]
SKY_LOW = [0.36, 0.72, 0.98, 1]
TRACK = [0.05, 0.12, 0.32, 0.55]
FILL = [1.0, 0.78, 0.18, 1]


def image(sprite=None, color=(1, 1, 1, 1)):
    fields = {"color": list(color), "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    return {"type": "Image", "fields": fields}


def box(name, at, size, components=(), children=(), pivot=None):
    x, y = at
    w, h = size
    r = rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2))
    if pivot:
        r["fields"]["pivot"] = list(pivot)
    return {"name": name, "components": [r, *components], "children": list(children)}


def ball():
    """The game's ball rolling in place above the title: a round base that turns."""
    return box("Ball", (0.5, 0.64), (360, 360), [image("Sprites/ButtonRoundOrange"),
                                                  {"type": "Animator", "fields": {"controller": "Anims/SplashRoll", "unscaledTime": True}}],
               [box("Gloss", (0.36, 0.66), (90, 90), [image("Sprites/ButtonRound", (1, 1, 1, 0.55))])])


def loading_bar():
    """A bar that fills and starts over while the start-up runs; the splash shows no real
    progress because the wait is the ad manager's fixed hand-over."""
    fill = {"name": "Fill", "components": [rect((0, 0), (1, 1), (6, 6), (-6, -6)), image("Sprites/SliderFill", FILL),
                                           {"type": "Animator", "fields": {"controller": "Anims/SplashLoading", "unscaledTime": True}}]}
    fill["components"][0]["fields"]["pivot"] = [0, 0.5]
    return box("LoadingBar", (0.5, 0.2), (720, 64), [image("Sprites/SliderTrack", TRACK)], [fill])


def canvas():
    splash = full("Splash", [
        {"name": "SkyLow", "components": [rect((0, 0), (1, 0.5)), image(None, SKY_LOW)]},
        ball(),
        label("Title", "rollcourse", (0.5, 0.43), (1000, 220), 150, GOLD),
        label("Tagline", "roll  -  jump  -  win", (0.5, 0.36), (1000, 100), 56),
        loading_bar(),
        label("Loading", "Loading...", (0.5, 0.15), (800, 90), 48),
    ], SKY_TOP)
    return {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0}}, rect((0, 0), (1, 1))],
            "children": [splash]}


def ad_manager():
    return {"name": "ADManager", "components": [{"type": "ADManager", "fields": {"adSettings": SETTINGS, "SceneName": NEXT_SCENE}}]}


def scene():
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        canvas(),
        ad_manager(),
    ]}


def roll():
    spin = {"keys": [[0, 0], [1.6, -360]]}
    return {"kind": "animator", "states": [{"name": "Roll", "loop": True, "clip": {"duration": 1.6, "curves": {"localEulerAngles.z": spin}}}]}


def loading():
    grow = {"keys": [[0, 0.02], [2.4, 1]]}
    return {"kind": "animator", "states": [{"name": "Fill", "loop": True, "clip": {"duration": 2.5, "curves": {"localScale.x": grow}}}]}


def ad_settings():
    return {"kind": "adsettings", **AD_UNITS}


if __name__ == "__main__":
    write(OUT, scene())
    write(os.path.join(CONTENT, "resources", SETTINGS + ".json"), ad_settings())
    write(os.path.join(CONTENT, "resources", "Anims", "SplashRoll.json"), roll())
    write(os.path.join(CONTENT, "resources", "Anims", "SplashLoading.json"), loading())
