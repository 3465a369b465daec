#!/usr/bin/env python3
"""Writes the gameplay scene content/scenes/Level1.json: camera rig, sound, the ball, the
level parent, the manager and the panels with their controls bound to operations by name.
Run from the repository root: python3 tools/scenegen.py
"""
import os

import levelgen
from uikit import (COIN_TEXT, GOLD, bold, caption, full, icon_button, label, picture, rect, skin_button, skin_card, skin_rewarded, skin_toggle,
                   source, sprite_image, transition, volume_slider, write)

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content")
OUT = os.path.join(CONTENT, "scenes", "Level1.json")
WIN_COINS = [0.8, 0.42, 0.02, 1]  # the level's coins on the cream card
BANNER_SECONDS = 1.5  # how long the checkpoint banner stays up
ORDER = ["COIN", "BUTTON", "WIN", "LOSE", "BOX", "BEACHBALL", "ROLLING", "PIPESOUND", "PIPEROLLING", "RESPAWN", "DAMP", "JUMP",
         "FIREWORK", "SPHERE", "CHECKPOINT", "BACKBUTTON", "BOWLINGPINNS", "PURCHASEBALL", "NOCOINS"]
# Every ball of the shop, in carousel order: the one chosen there is the one played.
BALLS = [f"Balls/Ball{i}" for i in range(14)]
PLAYED = [n for n in ORDER if n not in ("BEACHBALL", "ROLLING")]


def hud():
    """The in-level strip: coin counters on dark pills, the level on a ribbon, a round pause."""
    # Pictures first, then texts: the UI is drawn in one call per change of texture, so grouping
    # the pill and coin pictures and the labels keeps the strip to six calls instead of ten.
    return full("GamePlay", [
        picture("LevelRibbon", "Sprites/Header", (0.5, 0.953), (430, 150)),
        picture("CoinsPill", "Sprites/PanelDark", (0.155, 0.955), (290, 112)),
        picture("TotalCoinsPill", "Sprites/PanelDark", (0.135, 0.903), (250, 80)),
        # The lives left, under the coins: a fall that costs the last one is not a surprise.
        picture("LivesPill", "Sprites/PanelDark", (0.1, 0.857), (170, 76)),
        picture("CoinsIcon", "Sprites/Coin", (0.068, 0.956), (88, 88)),
        picture("TotalCoinsIcon", "Sprites/Coin", (0.06, 0.903), (58, 58)),
        picture("LivesIcon", "Sprites/Heart", (0.055, 0.857), (56, 56)),
        # Pausing stops the hop of a coin just caught (its level is hidden), so the pause also
        # takes the caught coins away instead of leaving them in the air.
        icon_button("PauseButton", "Sprites/IconPause", (0.9, 0.955), "Canvas", "PauseBtn", size=150, also=[("Player", "DestroyCoinOnPause")]),
        bold(label("LevelNumber", "Level: 1", (0.5, 0.957), (360, 110), font=58)),
        bold(label("CoinsText", "0", (0.218, 0.956), (200, 110), 60, COIN_TEXT, "MiddleLeft")),
        bold(label("TotalCoinsText", "0", (0.19, 0.903), (180, 80), 44, COIN_TEXT, "MiddleLeft")),
        lives_label(),
        {"name": "CheckpointBanner", "active": False, "components": [rect((0.5, 0.8), (0.5, 0.8), (-360, -85), (360, 85)),
                                                                     sprite_image("Sprites/Header", raycast=False),
                                                                     {"type": "Animator", "fields": {"controller": "Anims/CheckpointBannerPop"}}],
         "children": caption("Label", "Checkpoint!", (660, 140), 64, (0, 8))},
    ])


def lives_label():
    text = bold(label("LivesText", "3", (0.135, 0.857), (110, 76), 44, (1, 1, 1, 1), "MiddleLeft"))
    text["components"].append({"type": "LivesCounter", "fields": {"label": "Canvas/GamePlay/LivesText"}})
    return text


# The reward offers of the win and lose cards: wide enough that the longer caption ("Watch:
# double coins") stands clear of the video mark at the left and of the button's rounded right
# end, in one size on both cards; the no-thanks buttons under them take the same width.
OFFER_SIZE = (740, 150)
OFFER_FONT = 50
OFFER_GAP = 20     # between the video mark and the caption's area
OFFER_RIGHT = 40   # the caption's area stops this far from the right end


def offer_button(name, path, caption_text, ad_caption, at, rewards):
    """skin_rewarded with its caption laid out in the part of the button right of the video
    mark, centred there, so neither caption runs under the mark or out of the button."""
    b = skin_rewarded(name, path, caption_text, ad_caption, at, rewards, size=OFFER_SIZE)
    w, h = OFFER_SIZE
    mark = next(c for c in b["children"] if c["name"] == "AdMark")["components"][0]["fields"]
    label_obj = next(c for c in b["children"] if c["name"] == "Label")
    fields = label_obj["components"][0]["fields"]
    fields["offsetMin"] = [mark["offsetMax"][0] + OFFER_GAP - w / 2, -h / 2 + 5]
    fields["offsetMax"] = [w / 2 - OFFER_RIGHT, h / 2 + 5]
    label_obj["components"][1]["fields"]["fontSize"] = OFFER_FONT
    return b


def at_middle(obj):
    """A fixed-size element placed at a fraction of its parent's width keeps its distance from
    the middle instead, so a wide (landscape) card keeps the coin pile beside its count."""
    f = obj["components"][0]["fields"]
    shift = (f["anchorMin"][0] - 0.5) * (0.92 - 0.08) * 1080  # the win card's width on the phone (reference pixels)
    f["anchorMin"][0] = f["anchorMax"][0] = 0.5
    f["offsetMin"][0] += shift
    f["offsetMax"][0] += shift
    return obj


def pin_to_edges(panel, width=1080):
    """Elements placed at a point left or right of the middle keep their distance from that
    edge instead of their fraction of the width, so a wide (landscape) screen does not pull
    a counter away from its pill. Portrait layouts are unchanged."""
    for child in panel["children"]:
        f = child["components"][0]["fields"]
        ax = f["anchorMin"][0]
        if f["anchorMax"][0] != ax or ax == 0.5:
            continue
        edge = 0 if ax < 0.5 else 1
        shift = (ax - edge) * width
        f["anchorMin"][0] = f["anchorMax"][0] = edge
        f["offsetMin"][0] += shift
        f["offsetMax"][0] += shift
    return panel


def canvas():
    gameplay = pin_to_edges(hud())
    pause = skin_card("PauseMenu", "Paused", [
        skin_button("ResumeButton", "Resume", (0.5, 0.84), "Canvas", "ResumeBtn", "green", icon="Sprites/IconPlay"),
        skin_button("RestartButton", "Restart", (0.5, 0.71), "Canvas", "RestartBtnPOnPause", "blue", icon="Sprites/IconRestart"),
        skin_button("HomeButton", "Home", (0.5, 0.58), "Canvas", "homeBtn", "blue", icon="Sprites/IconHome"),
        pause_lighting_row(),
    ] + pause_sound_rows(), box=PAUSE_BOX)
    # The closing view (YouWin) is the same card again, drawn exactly over the offer so no edge
    # of it shows, with the way on in place of the offer; the level's coins are drawn over both,
    # so the doubled count stays in sight.
    win = skin_card("WinPanel", "Level complete!", [
        offer_button("DoubleButton", "Canvas/WinPanel/Card/DoubleButton", "Double coins", "Watch: double coins", (0.5, 0.47),
                     [("Player", "DoubleTheRewardGamePlay")]),
        skin_button("NoThanksButton", "No thanks", (0.5, 0.24), "Canvas", "NoThanksInWinPanel", "red", OFFER_SIZE, icon="Sprites/IconClose"),
        full("YouWin", [{"name": "Buttons", "components": [rect((0, 0), (1, 1)), sprite_image("Sprites/Panel")],
                         "children": [skin_button("NextButton", "Next level", (0.5, 0.462), "Canvas", "nextLevelBtn", "green", size=(600, 130),
                                                  icon="Sprites/IconArrowRight"),
                                      skin_button("RestartButton", "Restart", (0.5, 0.3), "Canvas", "RestartBtnOnWin", "blue", size=(600, 130),
                                                  icon="Sprites/IconRestart"),
                                      skin_button("HomeButton", "Home", (0.5, 0.138), "Canvas", "homeBtn", "blue", size=(600, 130),
                                                  icon="Sprites/IconHome")]}]),
        at_middle(picture("CoinIcon", "Sprites/CoinStack", (0.3, 0.72), (150, 150))),
        at_middle(bold(label("LevelCoinText", "0", (0.63, 0.72), (440, 130), 96, WIN_COINS, "MiddleLeft"))),
    ], active=False)
    small = ((0.08, 0.31), (0.92, 0.69))
    lose = full("LosePanel", [
        skin_card("OutofLives", "Out of lives", [
            offer_button("ReviveButton", "Canvas/LosePanel/OutofLives/Card/ReviveButton", "Continue", "Watch: continue", (0.5, 0.56),
                         [("Player", "chanceOnRewardedVideo")]),
            skin_button("NoThanksButton", "No thanks", (0.5, 0.28), "Canvas", "NoThanksInLosePanel", "red", OFFER_SIZE, icon="Sprites/IconClose"),
        ], box=small),
        skin_card("LevelFailed", "Level failed", [
            skin_button("RestartButton", "Restart", (0.5, 0.56), "Canvas", "RestartBtn", "green", icon="Sprites/IconRestart"),
            skin_button("HomeButton", "Home", (0.5, 0.28), "Canvas", "homeBtn", "blue", icon="Sprites/IconHome"),
        ], active=False, box=small),
    ], active=False)
    loading = full("Loading", [bold(label("Label", "Loading...", (0.5, 0.5), font=80))], [0, 0, 0, 0.85], active=False)
    panel_transitions(pause, win, lose)
    return {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0, "expand": True}}, rect((0, 0), (1, 1)),
                                             {"type": "GamePlayPanel", "fields": {
                                                 "rb": "Player", "controll": "Player", "GamePlay": "Canvas/GamePlay", "PauseMenu": "Canvas/PauseMenu",
                                                 "WinPanel": "Canvas/WinPanel", "YouWin": "Canvas/WinPanel/Card/YouWin",
                                                 "losePanel": "Canvas/LosePanel", "OutofLives": "Canvas/LosePanel/OutofLives",
                                                 "LevelFailed": "Canvas/LosePanel/LevelFailed", "Camera": "FollowCam",
                                                 "LevelNumber": "Canvas/GamePlay/LevelNumber", "onpanel": "Canvas/Loading", "position": "Environment"}}],
            "children": [gameplay, pause, win, lose, loading]}


def panel_transitions(pause, win, lose):
    """The cards grow into place as their panels open, on real time (the pause stops the game's)."""
    transition(pause, "Canvas/PauseMenu/Card")
    transition(win, "Canvas/WinPanel/Card")
    transition(lose, "Canvas/LosePanel/OutofLives/Card")


def child(node, *names):
    for name in names:
        node = next(c for c in node["children"] if c["name"] == name)
    return node


def manager_controls(canvas):
    """GameManager's operations on controls a player finds without tapping them by accident,
    each just under its card: a new course from the pause menu (nextLevel also starts the clock
    again), a rating link once a level is won (hidden offline), and the way back to the menu
    from the out-of-lives card (ResetGame)."""
    small = (460, 110)
    child(canvas, "PauseMenu", "Card")["children"].append(
        skin_button("NewCourseButton", "New course", (0.5, -0.1), "GameManager", "nextLevel", "orange", small, icon="Sprites/IconArrowRight"))
    rate = skin_button("RateButton", "Rate us", (0.5, -0.06), "GameManager", "RateMe", "orange", small, icon="Sprites/IconRate")
    rate["components"].append({"type": "InternetAvailabilityCheck"})
    child(canvas, "WinPanel", "Card", "YouWin")["children"].append(rate)
    child(canvas, "LosePanel", "OutofLives", "Card")["children"].append(
        skin_button("MenuButton", "Menu", (0.5, -0.12), "GameManager", "ResetGame", "blue", small, icon="Sprites/IconHome"))
    return canvas


def scene():
    sun, lamp = lighting_objects()
    return {"settings": {"skybox": "Skyboxes/Day", "ambient": [0.45, 0.45, 0.5]}, "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -7.5]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "CameraBrain", "fields": {"blendSeconds": 0.5}}]},
        {"name": "FollowCam", "components": [{"type": "FollowCamera", "fields": {"priority": 10, "follow": "Player", "lookAt": "Player"}},
                                             {"type": "OrbitalFollow", "fields": {"followOffset": [0, 5, -7.5], "damping": 0.4}}]},
        sun,
        {"name": "SoundManager", "components": [{"type": "NewVolumerControllers", "fields": {
            "sfx": "SoundManager/SFX", "RollingSource": "SoundManager/Rolling", "SFX_Names": PLAYED,
            "SFX_Clips": ["Sounds/" + n.capitalize() for n in PLAYED]}}, sound_settings()],
         "children": [source("SFX"), source("Rolling", "Sounds/Rolling", True, 0.0), source("Pipe", "Sounds/Piperolling", True, 0.0),
                      source("Glass", "Sounds/Box"), source("Wood", "Sounds/Damp"), source("Bomb", "Sounds/Firework"), source("Car", "Sounds/Box"),
                      source("Fruit", "Sounds/Damp"), source("BeachBall", "Sounds/Beachball"), source("Glass2", "Sounds/Box")]
                     + sound_settings_sources()},
        {"name": "Environment", "children": [{"name": "LevelParent"}, lamp]},
        {"name": "Player", "tag": "myball", "layer": 8, "components": [
            {"type": "Rigidbody", "fields": {"mass": 1, "drag": 0.05, "angularDrag": 0.3}},
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "NewTouchInputs", "fields": {"rb": "Player", "vCam": "FollowCam", "groundLayer": 1, "dragForce": 3,
                                                  "maxAngularVelocity": 50, "maxSpeed": 22, "gravityMultiplier": 12, "downThreshold": 0.5,
                                                  "downForce": 15, "xSens": 0.25, "ySens": 0.25, "minXThreshold": 1.5, "camSpeedY": 0.15,
                                                  "camSpeedZ": 0.1}},
            {"type": "PlayerContrtoller", "fields": {
                "rb": "Player", "controll": "Player", "playerCam": "FollowCam", "position": "Environment",
                "countText": "Canvas/GamePlay/CoinsText", "totlCoins": "Canvas/GamePlay/TotalCoinsText",
                "levelCoin": "Canvas/WinPanel/Card/LevelCoinText", "checkPointImg": "Canvas/GamePlay/CheckpointBanner", "Life": 3,
                "dampSpeed": 6, "winAnimDuration": 5, "expparticels": ["Effects/Explosion"], "Balls": BALLS,
                "glassound": "SoundManager/Glass", "woodsound": "SoundManager/Wood", "bombsoun": "SoundManager/Bomb", "carsound": "SoundManager/Car",
                "fruitsound": "SoundManager/Fruit", "myballsound": "SoundManager/BeachBall", "glassound2": "SoundManager/Glass2",
                "pipeSource": "SoundManager/Pipe", "scalingCurve": {"keys": [[0, 1], [0.5, 1.3], [1, 0.1]]},
                "checkpointAnim": "Player", "pickupText": "Effects/PickupText"}},
            # Times the checkpoint banner: its event hides the banner through the ball controller.
            # The state is kept while the ball is hidden by a pause, so the banner still goes.
            {"type": "Animator", "fields": {"controller": "Anims/CheckpointBanner", "keepStateOnDisable": True}}]},
        manager_controls(canvas()),
        {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
            "totalLevels": len(levelgen.COURSES) + 1, "player": "Player", "position": "Environment/LevelParent",
            "skyboxes": ["Skyboxes/Day", "Skyboxes/Clear", "Skyboxes/Haze"], "links": "Settings/App"}}]},
        lighting_manager(),
    ]}


# The level's lighting: the sun, a lamp by the start that shines by night, the day/night modes
# with their two toggles in the pause card (they act at once, paused), and the rendering set-up
# chosen by the device's memory size.
LIGHTING = "Lighting"
PAUSE_LIGHTING = "Canvas/PauseMenu/Card/LightingRow"
RENDER_DEFAULT = "Settings/RenderDefault"    # 2500 MB or less: no shadows, a short view
RENDER_OVERRIDE = "Settings/RenderOverride"  # more: shadows, multisampling, the far view
# Scenery of the course: it hides with the course while the game is paused.
LAMP = "Environment/NightLamp"


def lighting_objects():
    # Facing down the course from behind the start, as the scene's default sun did.
    sun = {"name": "Directional Light", "transform": {"rotation": [63.4, -36.8, 0]},
           "components": [{"type": "Light", "fields": {"type": 0, "color": [1, 1, 1, 1], "intensity": 1}}]}
    bulb_height = 2.2
    glow = {"name": "Glow", "active": False, "transform": {"position": [0, bulb_height, 0], "scale": [0.7, 0.7, 0.7]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "material": "Materials/LampGlow"}}]}
    # Beside the lane a little way ahead, low enough that the first view shows its lamp below
    # the pause button, and its pool of light round the ball at night. It stands on a slab that
    # reaches in under the edge of the narrowest course's start, so its foot is on something
    # whatever course is drawn; the slab's top lies just under the track's.
    track_top, narrowest_edge, lamp_x = -0.5, 1.75, 3.4
    slab_from, slab_to, slab_top = narrowest_edge, lamp_x + 0.5, track_top - 0.02
    slab = {"name": "Slab", "transform": {"position": [round((slab_from + slab_to) / 2 - lamp_x, 3), slab_top - 0.15, 0],
                                          "scale": [round(slab_to - slab_from, 3), 0.3, 1.0]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "color": [0.55, 0.56, 0.6, 1]}}]}
    post_height = bulb_height - 0.3 - slab_top
    # The cylinder primitive is two units tall: its y scale is half the post's height.
    lamp = {"name": "NightLamp", "transform": {"position": [lamp_x, 0, 8]},
            "components": [{"type": "Light", "fields": {"type": 1, "color": [1, 0.85, 0.55, 1], "intensity": 2.2, "range": 9,
                                                         "glow": LAMP + "/Glow"}}],
            "children": [slab,
                         {"name": "Post", "transform": {"position": [0, round(slab_top + post_height / 2, 3), 0], "scale": [0.18, round(post_height / 2, 3), 0.18]},
                          "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.25, 0.27, 0.32, 1]}}]},
                         {"name": "Bulb", "transform": {"position": [0, bulb_height, 0], "scale": [0.5, 0.5, 0.5]},
                          "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0.9, 0.9, 0.85, 1]}}]},
                         glow]}
    return sun, lamp


def lighting_manager():
    return {"name": LIGHTING, "components": [
        {"type": "gameplayDayNightModes", "fields": {
            "directionalLightObject": "Directional Light", "pointLight": LAMP,
            "toggleNature": PAUSE_LIGHTING + "/RealTimeToggle", "toggleNight": PAUSE_LIGHTING + "/NightToggle",
            "ramp": "Materials/Ramp", "fence": "Materials/Fence"}},
        {"type": "RenderPipelineSettings", "fields": {
            "defaultRenderPipelineAsset": RENDER_DEFAULT, "overrideRenderPipelineAsset": RENDER_OVERRIDE, "_FollowCameraSettings": "FollowCam"}}]}


def pause_lighting_row():
    """The lighting setting, where a paused player finds it: real time (day or night by the
    clock) or always night; exactly one of the two is on."""
    return {"name": "LightingRow", "components": [rect((0, 0.42), (1, 0.51))], "children": [
        skin_toggle("RealTimeToggle", PAUSE_LIGHTING + "/RealTimeToggle", "Real time", (0.265, 0.5), "Sprites/IconSun", LIGHTING, "RealTimeMode",
                    on=True, size=(380, 110)),
        skin_toggle("NightToggle", PAUSE_LIGHTING + "/NightToggle", "Night", (0.735, 0.5), "Sprites/IconMoon", LIGHTING, "Nightmode",
                    size=(380, 110))]}


def lighting_resources():
    return {
        RENDER_DEFAULT: {"kind": "renderPipeline", "shadows": False, "shadowMapSize": 1024, "shadowDistance": 30, "msaaSamples": 0,
                         "renderScale": 0.75},
        RENDER_OVERRIDE: {"kind": "renderPipeline", "shadows": True, "shadowMapSize": 2048, "shadowDistance": 40, "msaaSamples": 4,
                          "renderScale": 1},
        "Materials/LampGlow": {"kind": "material", "shader": "unlit", "color": [1, 0.88, 0.5, 1]},
    }


# The stored music and effects settings apply in play too: the chosen track plays, effects
# follow the effects volume (the rolling and pipe noises scale by the effect player's volume),
# and the pause menu carries the two volume rows, which is where a player reaches for them.
PAUSE_CARD = "Canvas/PauseMenu/Card"
PAUSE_BOX = ((0.08, 0.17), (0.92, 0.83))  # taller than the other cards: room for the sound rows
MUSIC_VOLUME = 0.7  # as in the menu
EFFECT_SOURCES = ["SFX", "Click", "Glass", "Wood", "Bomb", "Car", "Fruit", "BeachBall", "Glass2"]  # the second clicks


def sound_settings_sources():
    return [source("Music", loop=True, volume=MUSIC_VOLUME), source("Click", "Sounds/Button")]


def sound_settings():
    return {"type": "VolumerControllers", "fields": {
        "MusicSlider": PAUSE_CARD + "/MusicRow/MusicSlider", "SFXslider": PAUSE_CARD + "/SfxRow/SFXslider",
        "MusicBtn": PAUSE_CARD + "/MusicRow/MusicBtn", "SFXBtn": PAUSE_CARD + "/SfxRow/SFXBtn",
        "MusicEnableIcon": "Sprites/IconMusicOn", "MusicDisableIcon": "Sprites/IconMusicOff",
        "SFXEnableIcon": "Sprites/IconSfxOn", "SFXDisableIcon": "Sprites/IconSfxOff",
        "EnableBase": "Sprites/ButtonRoundGreen", "DisableBase": "Sprites/ButtonRoundGrey",
        "Music": "SoundManager/Music", "muscAudiSource": "SoundManager/Music",
        "Musics": ["Music/Track%d" % i for i in range(7)], "sfx": ["SoundManager/" + n for n in EFFECT_SOURCES]}}


def pause_sound_rows():
    def row(name, y, button, icon, op, slider, slider_op, value):
        path = PAUSE_CARD + "/" + name
        return {"name": name, "components": [rect((0, y - 0.06), (1, y + 0.06))], "children": [
            icon_button(button, icon, (0.17, 0.5), "SoundManager", op, base="Sprites/ButtonRoundGreen", size=130),
            volume_slider(slider, path + "/" + slider, (0.6, 0.5), (560, 110), value, "SoundManager", slider_op)]}
    return [row("MusicRow", 0.3, "MusicBtn", "Sprites/IconMusicOn", "musicDisableFn", "MusicSlider", "MusicControl", MUSIC_VOLUME),
            row("SfxRow", 0.15, "SFXBtn", "Sprites/IconSfxOn", "SFXDisableFn", "SFXslider", "SfxController", 1.0)]


def banner_timer():
    """Up while "checkOut" is false; after BANNER_SECONDS its event runs DisablCheckPoint on the
    ball's object, which sets "checkOut" and hides the banner."""
    return {"kind": "animator", "parameters": {"checkOut": {"type": "bool", "default": True}},
            "states": [{"name": "Hidden"},
                       {"name": "Shown", "clip": {"duration": BANNER_SECONDS},
                        "events": [{"time": BANNER_SECONDS, "operation": "DisablCheckPoint"}]}],
            "transitions": [{"from": "Hidden", "to": "Shown", "bool": "checkOut", "equals": False},
                            {"from": "Shown", "to": "Hidden", "bool": "checkOut", "equals": True}],
            "default": "Hidden"}


def banner_pop():
    """The banner springs up each time it is shown (an animator starts over when enabled)."""
    pop = {"keys": [[0, 0.6], [0.12, 1.12], [0.25, 1]]}
    return {"kind": "animator", "states": [{"name": "Pop", "clip": {"curves": {"localScale.x": pop, "localScale.y": pop}}}]}


def pickup_text():
    """The label that rises where the ball picks up a coin: a canvas of its own, made at the
    coin's place, with the label pinned over that spot as the camera moves."""
    label_path = "PickupText/text"
    # The rise sits on the root, so the object it removes at the end is the whole effect.
    return {"name": "PickupText", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0, "expand": True, "sortingOrder": 1}},
                                                 {"type": "WorldPointLabel", "fields": {"rt": label_path, "size": [320, 130], "lift": [0, 1.2, 0]}},
                                                 {"type": "lerpPickupText", "fields": {"rt": label_path, "speed": 160}}],
            "children": [{"name": "text", "components": [
                rect((0.45, 0.5), (0.55, 0.55)),
                {"type": "Text", "fields": {"text": "<b>+30</b>", "richText": True, "fontSize": 84, "color": GOLD, "alignment": "MiddleCenter",
                                            "raycastTarget": False}}]}]}


def with_effects(doc):
    """The show over the finish at the win, and the ball's trail in the air (its emitter
    seeded on its own, so the engine's random sequence, which draws the template, is kept)."""
    # Deep colours, which read against the day's pale sky as well as the night's.
    colors = [[0.95, 0.2, 0.2, 1], [1, 0.7, 0.05, 1], [0.1, 0.55, 1, 1], [0.25, 0.8, 0.2, 1], [0.85, 0.25, 0.85, 1]]
    doc["objects"].append({"name": "Fireworks", "components": [{"type": "WinFireworks", "fields": {"firework": "Effects/Firework", "colors": colors}}]})
    player = next(o for o in doc["objects"] if o["name"] == "Player")
    ball = next(c for c in player["components"] if c["type"] == "PlayerContrtoller")
    ball["fields"]["fireworks"] = "Fireworks"
    player["components"].append({"type": "JumpTrail", "fields": {"controll": "Player", "rb": "Player", "trail": "Player/Trail"}})
    trail = {"type": "ParticleSystem", "fields": {
        "playOnAwake": False, "loop": True, "duration": 1, "startLifetime": 0.3, "startSpeed": 0.2, "startSize": 0.4,
        "rateOverTime": 110, "burstCount": 0, "maxParticles": 48, "shapeAngle": 180, "shapeRadius": 0.2,
        "startColor": [1, 1, 1, 0.5], "additive": True, "seed": 17, "colorOverLifetime": True, "lifetimeStartColor": [1, 1, 1, 1], "lifetimeEndColor": [1, 1, 1, 0],
        "sizeOverLifetime": {"keys": [[0, 1], [1, 0.15]]}}}
    player.setdefault("children", []).append({"name": "Trail", "components": [trail]})
    return doc


if __name__ == "__main__":
    write(OUT, with_effects(scene()))
    write(os.path.join(CONTENT, "resources", "Anims", "CheckpointBanner.json"), banner_timer())
    write(os.path.join(CONTENT, "resources", "Anims", "CheckpointBannerPop.json"), banner_pop())
    write(os.path.join(CONTENT, "resources", "Effects", "PickupText.json"), pickup_text())
    for path, doc in lighting_resources().items():
        write(os.path.join(CONTENT, "resources", path + ".json"), doc)
