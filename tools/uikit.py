"""Building blocks shared by the scene generators: rectangles, labels, buttons, panels and
sound sources in the content JSON shape, and the writer that keeps generated files stable.
"""
import json
import os

DIM = [0, 0, 0, 0.6]
PANEL = [0.12, 0.14, 0.22, 0.95]
GOOD = [0.2, 0.7, 0.3, 1]
PLAIN = [0.3, 0.4, 0.65, 1]
GOLD = [1.0, 0.82, 0.15, 1]


def source(name, clip=None, loop=False, volume=1.0):
    f = {"volume": volume, "loop": loop}
    if clip:
        f["clip"] = clip
    return {"name": name, "components": [{"type": "AudioSource", "fields": f}]}


def rect(amin, amax, omin=(0, 0), omax=(0, 0)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin), "offsetMax": list(omax)}}


def full(name, children=(), color=None, active=True):
    comps = [rect((0, 0), (1, 1))]
    if color:
        comps.append({"type": "Image", "fields": {"color": color}})
    return {"name": name, "active": active, "components": comps, "children": list(children)}


def label(name, text, at, size=(900, 120), font=64, color=(1, 1, 1, 1), align="MiddleCenter"):
    x, y = at
    w, h = size
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)),
                                         {"type": "Text", "fields": {"text": text, "fontSize": font, "color": list(color), "alignment": align,
                                                                     "raycastTarget": False}}]}


def button(name, caption, at, target, operation, color=PLAIN, size=(620, 150), also=()):
    """A button running target's operation, then each (target, operation) of also."""
    x, y = at
    w, h = size
    actions = [{"target": t, "operation": op} for t, op in [(target, operation), *also]]
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)),
                                         {"type": "Image", "fields": {"color": color}},
                                         {"type": "Button", "fields": {"onClick": actions}}],
            "children": [label("Label", caption, (0.5, 0.5), (w, h), 60)]}


def card(name, title, children, active=True):
    box = {"name": "Card", "components": [rect((0.08, 0.25), (0.92, 0.75)), {"type": "Image", "fields": {"color": PANEL}}],
           "children": [label("Title", title, (0.5, 0.88), font=84)] + children}
    return full(name, [box], DIM, active)


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def rewarded_button(name, path, caption, ad_caption, at, rewards, color=GOOD, size=(620, 150), repeatable=False):
    """A reward control: pressing it shows a rewarded ad (RewardedOffer) and runs each (target,
    operation) of rewards only when the ad was watched to its end. path is the button's own
    object path. Where no ad can show, the caption reads `caption` and the reward comes on the
    press; otherwise it reads `ad_caption` beside a video mark."""
    b = button(name, caption, at, path, "Watch", color, size)
    w, h = size
    b["children"].append({"name": "AdMark", "components": [rect((0, 0.5), (0, 0.5), (14, -h * 0.3), (14 + h * 0.6, h * 0.3)),
                                                           {"type": "Image", "fields": {"sprite": "Sprites/IconVideo", "raycastTarget": False}}]})
    b["children"].append(label("Status", "", (0.5, 0), (w + 260, 70), 36, (1, 0.9, 0.6, 1)))
    b["children"][-1]["components"][0]["fields"]["offsetMin"][1] -= h * 0.45
    b["children"][-1]["components"][0]["fields"]["offsetMax"][1] -= h * 0.45
    b["components"].append({"type": "RewardedOffer", "fields": {
        "onRewarded": [{"target": t, "operation": op} for t, op in rewards], "repeatable": repeatable,
        "adMark": path + "/AdMark", "caption": path + "/Label", "adCaption": ad_caption, "freeCaption": caption,
        "status": path + "/Status"}})
    return b


# ---- the skin: sliced sprites from tools/spritegen.py ---------------------------------------
INK = [0.11, 0.14, 0.25, 1]          # dark text on light panels
CAPTION_SHADOW = [0.05, 0.08, 0.2, 0.55]
COIN_TEXT = [1.0, 0.86, 0.3, 1]      # gold counters on dark strips
SKIN_BUTTONS = {"green": "Sprites/ButtonGreen", "blue": "Sprites/ButtonBlue", "orange": "Sprites/ButtonOrange",
                "red": "Sprites/ButtonRed", "grey": "Sprites/ButtonGrey"}


def sprite_image(sprite, color=(1, 1, 1, 1), raycast=None):
    """An Image showing sprite (sliced by the sprite's own border where it has one)."""
    fields = {"sprite": sprite, "color": list(color)}
    if raycast is not None:
        fields["raycastTarget"] = raycast
    return {"type": "Image", "fields": fields}


def picture(name, sprite, at, size, color=(1, 1, 1, 1)):
    """A sprite of a fixed size centred at `at` (anchor fractions of the parent); no touches."""
    x, y = at
    w, h = size
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)), sprite_image(sprite, color, False)]}


def caption(name, text, size, font, offset=(0, 0), color=(1, 1, 1, 1), align="MiddleCenter", anchor=(0.5, 0.5)):
    """A fixed caption with a soft dark shadow under it, so white text reads on bright bases.
    The shadow is a sibling named NAME + "Shadow", drawn first."""
    w, h = size
    dx, dy = offset
    text = "<b>" + text + "</b>"

    def one(n, shift, c):
        return {"name": n, "components": [rect(anchor, anchor, (-w / 2 + dx + shift[0], -h / 2 + dy + shift[1]),
                                               (w / 2 + dx + shift[0], h / 2 + dy + shift[1])),
                                          {"type": "Text", "fields": {"text": text, "fontSize": font, "color": list(c), "alignment": align,
                                                                      "richText": True, "raycastTarget": False}}]}
    return [one(name + "Shadow", (2, -4), CAPTION_SHADOW), one(name, (0, 0), color)]


def skin_button(name, text, at, target, operation, tone="blue", size=(620, 150), icon=None, also=()):
    """A sliced button running target's operation, then each (target, operation) of also; an
    optional icon sits at its left and the caption (child "Label") moves over to make room."""
    x, y = at
    w, h = size
    actions = [{"target": t, "operation": op} for t, op in [(target, operation), *also]]
    children = []
    shift = 0
    if icon:
        s = h * 0.62
        children.append({"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), (h * 0.28, -s / 2 + 5), (h * 0.28 + s, s / 2 + 5)),
                                                        sprite_image(icon, raycast=False)]})
        shift = s * 0.45
    if text:
        children += caption("Label", text, (w - 2 * shift, h), 58, (shift, 5))
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)),
                                         sprite_image(SKIN_BUTTONS.get(tone, tone)),
                                         {"type": "Button", "fields": {"onClick": actions}}],
            "children": children}


def icon_button(name, icon, at, target, operation, base="Sprites/ButtonRound", size=150, also=()):
    """A round button showing one white glyph."""
    x, y = at
    actions = [{"target": t, "operation": op} for t, op in [(target, operation), *also]]
    g = size * 0.6
    return {"name": name, "components": [rect((x, y), (x, y), (-size / 2, -size / 2), (size / 2, size / 2)), sprite_image(base),
                                         {"type": "Button", "fields": {"onClick": actions}}],
            "children": [{"name": "Icon", "components": [rect((0.5, 0.5), (0.5, 0.5), (-g / 2, -g / 2 + 5), (g / 2, g / 2 + 5)),
                                                         sprite_image(icon, raycast=False)]}]}


REFERENCE = (1080, 1920)  # the screen the canvases are laid out for (Canvas.referenceResolution)


def phone_box(box):
    """A rectangle given as fractions of the phone's screen, made a fixed size in the UI's units
    about the same point: a card keeps the phone's shape in a landscape or square window, where
    fractions of the window would stretch it and pull its rows apart."""
    (x0, y0), (x1, y1) = box
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    half = (round((x1 - x0) * REFERENCE[0] / 2, 2), round((y1 - y0) * REFERENCE[1] / 2, 2))
    return rect(centre, centre, (-half[0], -half[1]), half)


def skin_card(name, title, children, active=True, box=((0.08, 0.27), (0.92, 0.73))):
    """A dimmed full-screen panel holding a cream card ("Card") with a title ribbon ("Title" is
    its text) straddling the card's top edge. The card is `box` of the phone's screen, and keeps
    that size in the UI's units at any window shape."""
    ribbon = {"name": "Ribbon", "components": [rect((0.5, 1), (0.5, 1), (-380, -70), (380, 100)), sprite_image("Sprites/Header", raycast=False)]}
    heading = [ribbon] + caption("Title", title, (700, 130), 76, (0, 37), anchor=(0.5, 1))
    card_obj = {"name": "Card", "components": [phone_box(box), sprite_image("Sprites/Panel")], "children": children + heading}
    return full(name, [card_obj], DIM, active)


def skin_rewarded(name, path, caption_text, ad_caption, at, rewards, tone="green", size=(620, 150), repeatable=False, status_color=INK):
    """rewarded_button on a sliced base: its video mark at the left, the caption beside it and
    the status line below in status_color (dark, for light panels)."""
    b = rewarded_button(name, path, caption_text, ad_caption, at, rewards, size=size, repeatable=repeatable)
    w, h = size
    for c in b["components"]:
        if c["type"] == "Image":
            c["fields"] = sprite_image(SKIN_BUTTONS.get(tone, tone))["fields"]
    for child in b["children"]:
        fields = child["components"][0]["fields"]
        if child["name"] == "Label":
            fields["offsetMin"] = [-w / 2 + h * 0.55, -h / 2 + 5]
            fields["offsetMax"] = [w / 2 - h * 0.1, h / 2 + 5]
            child["components"][1]["fields"]["fontSize"] = 54
            child["components"][1]["fields"]["font"] = BOLD
        elif child["name"] == "AdMark":
            s = h * 0.62
            fields["offsetMin"] = [h * 0.28, -s / 2 + 5]
            fields["offsetMax"] = [h * 0.28 + s, s / 2 + 5]
        elif child["name"] == "Status":
            child["components"][1]["fields"]["color"] = list(status_color)
    return b


def volume_slider(name, path, at, size, value, target, operation):
    """A horizontal 0..1 slider at path: a tall touch zone over a track, a fill and a handle;
    each change runs target's operation. The handle takes touches too (for its slider), since
    at either end half of it hangs outside the zone."""
    x, y = at
    w, h = size
    knob = h * 0.45
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)),
                                         {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": value,
                                                                       "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                                                                       "onValueChanged": [{"target": target, "operation": operation}]}}],
            "children": [
                {"name": "Track", "components": [rect((0, 0.5), (1, 0.5), (0, -h * 0.2), (0, h * 0.2)), sprite_image("Sprites/SliderTrack", raycast=False)]},
                {"name": "Fill", "components": [rect((0, 0.5), (value, 0.5), (0, -h * 0.2), (0, h * 0.2)), sprite_image("Sprites/SliderFill", raycast=False)]},
                {"name": "Handle", "components": [rect((value, 0.5), (value, 0.5), (-knob, -knob), (knob, knob)), sprite_image("Sprites/SliderHandle", raycast=True)]},
            ]}


OFF_SLATE = (0.58, 0.63, 0.74, 1)  # the grey skin tinted towards slate: white reads on it


def skin_toggle(name, path, text, at, icon, target, operation, on=False, size=(440, 120)):
    """An on/off switch on a sliced base: slate grey while off (dark enough for the white
    caption to read on it), green while on (the child "On" is the toggle's graphic), with a white
    glyph at its left and the caption beside it. path is the toggle's own object path. Each
    change runs target's operation."""
    x, y = at
    w, h = size
    s = h * 0.62
    icon_child = {"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), (h * 0.25, -s / 2 + 5), (h * 0.25 + s, s / 2 + 5)),
                                                 sprite_image(icon, raycast=False)]}
    shift = s * 0.5
    on_face = {"name": "On", "active": on, "components": [rect((0, 0), (1, 1)), sprite_image(SKIN_BUTTONS["green"], raycast=False)]}
    return {"name": name, "components": [rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2)), sprite_image(SKIN_BUTTONS["grey"], OFF_SLATE),
                                         {"type": "Toggle", "fields": {"isOn": on, "graphic": path + "/On",
                                                                       "onValueChanged": [{"target": target, "operation": operation}]}}],
            "children": [on_face, icon_child] + caption("Label", text, (w - 2 * shift, h), 52, (shift, 5))}


# ---- the display face and panel transitions ------------------------------------------------
BOLD = "Fonts/DejaVuSans-Bold"       # titles, counters, level numbers, big captions


def bold(obj):
    """obj (a label object, or a list of them as caption() gives) drawn in the bold display face."""
    for o in obj if isinstance(obj, list) else [obj]:
        for c in o["components"]:
            if c["type"] == "Text":
                c["fields"]["font"] = BOLD
    return obj


def transition(panel, card=None):
    """panel opening with a short fade and its card (object path; none: the panel itself)
    growing into place, and closing the same way backwards when a PanelSwitch or the back key
    closes it (PanelTransition)."""
    fields = {"card": card} if card else {}
    panel["components"].append({"type": "PanelTransition", "fields": fields})
    return panel
