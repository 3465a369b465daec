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
