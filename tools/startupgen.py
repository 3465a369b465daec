#!/usr/bin/env python3
"""Writes the start-up scene content/scenes/Startup.json (the splash a player sees while the ad
manager gathers consent and hands over to the menu) and the ad manager's settings asset
content/resources/Ads/AdSetting.json. Run from the repository root: python3 tools/startupgen.py
"""
import os

from uikit import GOLD, bold, full, label, rect, write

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

SKY_TOP = [0.10, 0.30, 0.78, 1]
SKY_LOW = [0.55, 0.82, 1.0, 1]
GRASS = [0.30, 0.72, 0.28, 1]
GRASS_RIM = [0.20, 0.55, 0.20, 1]
TRACK = [0.05, 0.12, 0.32, 0.55]
HORIZON = 0.34  # where the ground meets the sky, as a share of the screen height
BANDS = 32      # the sky's gradient, drawn as bands


def image(sprite=None, color=(1, 1, 1, 1)):
    fields = {"color": list(color), "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    return {"type": "Image", "fields": fields}


def box(name, at, size, components=(), children=()):
    x, y = at
    w, h = size
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)), *components], "children": list(children)}


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(4)]


def sky():
    step = (1 - HORIZON) / BANDS
    return [{"name": "Sky%d" % i, "components": [rect((0, HORIZON + i * step), (1, HORIZON + (i + 1) * step + 0.002)),
                                                   image(None, mix(SKY_LOW, SKY_TOP, i / (BANDS - 1)))]} for i in range(BANDS)]


def ground():
    return [{"name": "GroundRim", "components": [rect((0, HORIZON - 0.012), (1, HORIZON)), image(None, GRASS_RIM)]},
            {"name": "Ground", "components": [rect((0, 0), (1, HORIZON - 0.012)), image(None, GRASS)]}]


def ball():
    """The game's ball rolling in place on the ground: a round base that turns, its gloss with it."""
    shadow = box("Shadow", (0.5, HORIZON - 0.004), (300, 44), [image("Sprites/ButtonRound", (0, 0, 0, 0.3))])
    rolling = box("Ball", (0.5, HORIZON + 0.076), (330, 330), [image("Sprites/ButtonRoundOrange"),
                                                                {"type": "Animator", "fields": {"controller": "Anims/SplashRoll", "unscaledTime": True}}],
                  [box("Star", (0.5, 0.52), (150, 150), [image("Sprites/IconRate", (1, 1, 1, 0.9))])])
    return [shadow, rolling]


def loading_bar():
    """The hand-over's bar: hidden while the consent form asks (nothing loads then), then filled
    once as the ad manager's fixed hand-over runs, and held full (HandOverBar on the splash)."""
    fill = {"name": "Fill", "components": [rect((0, 0), (1, 1), (6, 6), (-6, -6)), image("Sprites/SliderFill")]}
    fill["components"][0]["fields"]["pivot"] = [0, 0.5]
    fill["transform"] = {"scale": [0.02, 1, 1]}
    return box("LoadingBar", (0.5, 0.15), (720, 64), [image("Sprites/SliderTrack", TRACK)], [fill])


def hand_over_bar():
    return {"type": "HandOverBar", "fields": {"fill": "Canvas/Splash/LoadingBar/Fill",
                                              "hideWhileAsking": ["Canvas/Splash/LoadingBar", "Canvas/Splash/Loading"]}}


def canvas():
    splash = full("Splash", sky() + ground() + ball() + [
        bold(label("Title", "rollcourse", (0.5, 0.78), (1000, 220), 150, GOLD)),
        label("Tagline", "roll  -  jump  -  win", (0.5, 0.705), (1000, 100), 56),
        loading_bar(),
        bold(label("Loading", "Loading...", (0.5, 0.1), (800, 90), 48)),
    ], SKY_TOP)
    splash["components"].append(hand_over_bar())
    return {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0, "expand": True}}, rect((0, 0), (1, 1))],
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


def ad_settings():
    return {"kind": "adsettings", **AD_UNITS}


if __name__ == "__main__":
    write(OUT, scene())
    write(os.path.join(CONTENT, "resources", SETTINGS + ".json"), ad_settings())
    write(os.path.join(CONTENT, "resources", "Anims", "SplashRoll.json"), roll())
