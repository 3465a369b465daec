"""The menu's settings panel: music and effects volume sliders, their on/off buttons and the
music track chooser, with the menu's music source. VolumerControllers sits on "MusicManager",
which is active from the start, so the stored choices sound before the panel is ever opened.
"""
from uikit import INK, bold, icon_button, label, rect, skin_card, skin_toggle, source, sprite_image, transition, volume_slider

PANEL = "Canvas/Settings"
CARD = PANEL + "/Card"
MANAGER = "MusicManager"
BOX = ((0.06, 0.2), (0.94, 0.78))  # the card, in fractions of the screen
MUSIC_VOLUME = 0.7           # the music source's own volume: under the effects, as players expect
TRACKS = 7
PULSE = "Anims/MusicListPulse"


def objects():
    return [{"name": MANAGER, "components": [{"type": "VolumerControllers", "fields": controller_fields()}],
             "children": [source("Music", loop=True, volume=MUSIC_VOLUME), source("Click", "Sounds/Button")]}]


def controller_fields():
    return {
        "MusicSlider": CARD + "/MusicRow/MusicSlider", "SFXslider": CARD + "/SfxRow/SFXslider",
        "MusicBtn": CARD + "/MusicRow/MusicBtn", "SFXBtn": CARD + "/SfxRow/SFXBtn",
        "MusicEnableIcon": "Sprites/IconMusicOn", "MusicDisableIcon": "Sprites/IconMusicOff",
        "SFXEnableIcon": "Sprites/IconSfxOn", "SFXDisableIcon": "Sprites/IconSfxOff",
        "Music": MANAGER + "/Music", "muscAudiSource": MANAGER + "/Music",
        "Musics": ["Music/Track%d" % i for i in range(TRACKS)],
        # The menu's effect player first, then the settings click (the second entry clicks).
        "sfx": ["SoundManager/SFX", MANAGER + "/Click"],
        "MusicText": CARD + "/Chooser/MusicListBG/MusicText", "MusicListBG": CARD + "/Chooser/MusicListBG",
    }


def channel_row(name, y, caption, button, icon, op, slider, slider_op, value):
    path = CARD + "/" + name
    return {"name": name, "components": [rect((0, y - 0.07), (1, y + 0.07))], "children": [
        bold(label("Caption", caption, (0.5, 0.8), (760, 70), 52, INK)),
        icon_button(button, icon, (0.15, 0.35), MANAGER, op, base="Sprites/ButtonRoundGreen", size=150),
        volume_slider(slider, path + "/" + slider, (0.58, 0.35), (560, 110), value, MANAGER, slider_op),
    ]}


def chooser():
    bg = {"name": "MusicListBG", "components": [rect((0.06, 0.1), (0.94, 0.9)), sprite_image("Sprites/PanelDark"),
                                                {"type": "Animator", "fields": {"controller": PULSE}}],
          "children": [
              icon_button("LeftArrow", "Sprites/IconArrowLeft", (0.1, 0.5), MANAGER, "LeftButton", size=120),
              {"name": "MusicText", "components": [rect((0.5, 0.5), (0.5, 0.5), (-270, -60), (270, 60)),
                                                   {"type": "Text", "fields": {"text": "About Ordier", "fontSize": 54, "richText": True,
                                                                               "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}}]},
              icon_button("RightArrow", "Sprites/IconArrowRight", (0.9, 0.5), MANAGER, "RightButton", size=120),
          ]}
    return {"name": "Chooser", "components": [rect((0, 0.1), (1, 0.31))],
            "children": [bold(label("Caption", "Music track", (0.5, 1.05), (760, 70), 52, INK)), bg]}


def close_button():
    """Closes the panel over the main buttons; the back key runs the same switch."""
    b = icon_button("Close", "Sprites/IconClose", (0.95, 0.985), PANEL + "/Card/Close", "Switch",
                    base="Sprites/ButtonRoundOrange", size=130)
    b["components"].append({"type": "PanelSwitch", "fields": {"hide": [PANEL]}})
    return b


def canvas():
    return [transition(with_lighting_row(skin_card("Settings", "Settings", [
        channel_row("MusicRow", 0.75, "Music", "MusicBtn", "Sprites/IconMusicOn", "musicDisableFn", "MusicSlider", "MusicControl", MUSIC_VOLUME),
        channel_row("SfxRow", 0.52, "Effects", "SFXBtn", "Sprites/IconSfxOn", "SFXDisableFn", "SFXslider", "SfxController", 1.0),
        chooser(),
        close_button(),
    ], active=False, box=BOX)), CARD)]


LIGHTING_ROW = PANEL + "/LightingRow"


def with_lighting_row(panel):
    """The lighting setting (DayNightModes on the day/night backdrop) on a dark strip under the
    card: real time, day or night by the clock, or always night; exactly one of the two is on."""
    target = "Canvas/DayNightBackdrop"
    panel["children"].append({"name": "LightingRow", "components": [rect((0.06, 0.09), (0.94, 0.18)), sprite_image("Sprites/PanelDark")],
                              "children": [
        skin_toggle("RealTimeToggle", LIGHTING_ROW + "/RealTimeToggle", "Real time", (0.26, 0.5), "Sprites/IconSun", target, "RealTimeMode",
                    on=True, size=(420, 110)),
        skin_toggle("NightToggle", LIGHTING_ROW + "/NightToggle", "Night", (0.74, 0.5), "Sprites/IconMoon", target, "Nightmode",
                    size=(420, 110))]})
    return panel


def back_actions():
    return [{"panel": PANEL, "target": PANEL + "/Card/Close", "operation": "Switch"}]


def resources():
    """The chooser's background breathes gently while music is on."""
    beat = {"keys": [[0, 1], [0.6, 1.035], [1.2, 1]]}
    return {PULSE: {"kind": "animator", "states": [{"name": "Pulse", "loop": True,
                                                     "clip": {"curves": {"localScale.x": beat, "localScale.y": beat}}}]}}
