"""The menu's settings panel: music and effects volume sliders, their on/off buttons and the
music track chooser, with the menu's music source. VolumerControllers sits on "MusicManager",
which is active from the start, so the stored choices sound before the panel is ever opened.
"""
from uikit import INK, REFERENCE, bold, icon_button, label, rect, skin_card, skin_toggle, source, sprite_image, transition, volume_slider

PANEL = "Canvas/Settings"
CARD = PANEL + "/Card"
MANAGER = "MusicManager"
# The card, in fractions of the screen. It reaches down over the lighting row at its foot, so
# no strip of the menu shows between the two; above the menu's banner (0.078 of the height).
BOX = ((0.06, 0.085), (0.94, 0.78))
ROWS_FOOT = 0.2              # where the volume rows and the track chooser end and the lighting row begins


def card_y(screen_y):
    """A height on the screen (a fraction of it) as a fraction of the card's height."""
    lo, hi = BOX[0][1], BOX[1][1]
    return (screen_y - lo) / (hi - lo)


def upper_y(f):
    """A height in the card's upper part (0 at ROWS_FOOT, 1 at the card's top) as a fraction of the card."""
    return card_y(ROWS_FOOT + (BOX[1][1] - ROWS_FOOT) * f)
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
        "EnableBase": "Sprites/ButtonRoundGreen", "DisableBase": "Sprites/ButtonRoundGrey",
        "Music": MANAGER + "/Music", "muscAudiSource": MANAGER + "/Music",
        "Musics": ["Music/Track%d" % i for i in range(TRACKS)],
        # The menu's effect player first, then the settings click (the second entry clicks).
        "sfx": ["SoundManager/SFX", MANAGER + "/Click"],
        "MusicText": CARD + "/Chooser/MusicListBG/MusicText", "MusicListBG": CARD + "/Chooser/MusicListBG",
    }


def channel_row(name, y, caption, button, icon, op, slider, slider_op, value):
    path = CARD + "/" + name
    return {"name": name, "components": [rect((0, upper_y(y - 0.07)), (1, upper_y(y + 0.07)))], "children": [
        bold(label("Caption", caption, (0.5, 0.8), (760, 70), 52, INK)),
        from_centre(icon_button(button, icon, (0.5, 0.35), MANAGER, op, base="Sprites/ButtonRoundGreen", size=150), ICON_SHIFT, (150, 150)),
        from_centre(volume_slider(slider, path + "/" + slider, (0.5, 0.35), (560, 110), value, MANAGER, slider_op), SLIDER_SHIFT, (560, 110)),
    ]}


# The button and its slider sit at fixed distances from the card's centre line (where the
# phone's card puts them), so in a wide window's card they stay side by side.
ICON_SHIFT = -332
SLIDER_SHIFT = 76


def from_centre(obj, dx, size):
    w, h = size
    fields = obj["components"][0]["fields"]
    fields["offsetMin"] = [dx - w / 2, -h / 2]
    fields["offsetMax"] = [dx + w / 2, h / 2]
    return obj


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
    return {"name": "Chooser", "components": [rect((0, upper_y(0.1)), (1, upper_y(0.31)))],
            "children": [bold(label("Caption", "Music track", (0.5, 1.05), (760, 70), 52, INK)), bg]}


def close_button():
    """Closes the panel over the main buttons; the back key runs the same switch."""
    b = icon_button("Close", "Sprites/IconClose", (0.95, upper_y(0.985)), PANEL + "/Card/Close", "Switch",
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


TOGGLE = (400, 110)
TOGGLE_GAP = 26


def beside_centre(toggle, side):
    """toggle moved to one side of its parent's centre line, TOGGLE_GAP from its partner: a fixed
    distance, so the pair stays together on the wide strip of a landscape window."""
    w, h = TOGGLE
    dx = side * (TOGGLE_GAP + w) / 2
    toggle["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (dx - w / 2, -h / 2), (dx + w / 2, h / 2))
    return toggle


def on_card(box):
    """A rectangle given as fractions of the phone's screen, pinned to the card's centre as the
    card itself is (phone_box), so it keeps its place on the card at any window shape."""
    (x0, y0), (x1, y1) = box
    (cx0, cy0), (cx1, cy1) = BOX
    centre = ((cx0 + cx1) / 2, (cy0 + cy1) / 2)
    w, h = REFERENCE

    def off(x, y):
        return [round((x - centre[0]) * w, 2), round((y - centre[1]) * h, 2)]
    return rect(centre, centre, off(x0, y0), off(x1, y1))


def with_lighting_row(panel):
    """The lighting setting (DayNightModes on the day/night backdrop) on a dark strip at the
    card's foot: real time, day or night by the clock, or always night; exactly one of the two
    is on. The strip lies on the card (it is the panel's child, drawn after the card)."""
    target = "Canvas/DayNightBackdrop"
    strip = on_card(((0.09, 0.095), (0.91, ROWS_FOOT - 0.015)))
    panel["children"].append({"name": "LightingRow", "components": [strip, sprite_image("Sprites/PanelDark")],
                              "children": [
        bold(label("Caption", "Lighting", (0.5, 1.33), (760, 70), 52, INK)),
        beside_centre(skin_toggle("RealTimeToggle", LIGHTING_ROW + "/RealTimeToggle", "Real time", (0.5, 0.5), "Sprites/IconSun", target,
                                  "RealTimeMode", on=True, size=TOGGLE), -1),
        beside_centre(skin_toggle("NightToggle", LIGHTING_ROW + "/NightToggle", "Night", (0.5, 0.5), "Sprites/IconMoon", target, "Nightmode",
                                  size=TOGGLE), 1)]})
    return panel


def back_actions():
    return [{"panel": PANEL, "target": PANEL + "/Card/Close", "operation": "Switch"}]


def resources():
    """The chooser's background breathes gently while music is on."""
    beat = {"keys": [[0, 1], [0.6, 1.035], [1.2, 1]]}
    return {PULSE: {"kind": "animator", "states": [{"name": "Pulse", "loop": True,
                                                     "clip": {"curves": {"localScale.x": beat, "localScale.y": beat}}}]}}
