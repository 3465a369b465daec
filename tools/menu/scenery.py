"""The main screen's moving scenery: the turntable with the shop's chosen ball above the play
button, a band of clouds drifting left along the horizon, distant hills with a windmill and a
waving flag, and a duck waddling along the top of the title ribbon. Everything here is to be seen,
not touched: the buttons keep every tap.

The 3D parts stand in front of the menu camera at (0, 3, -8), turned 10 degrees down, with a
vertical field of view of 60 degrees: a point d units along the view, level with the camera,
shows at 0.65 of the screen's height, which is where the main screen leaves room for the ball."""
import random

import ballgen
from menu import main as menu
from uikit import rect

TURNTABLE = "Turntable"
SPINNER = TURNTABLE + "/Spinner"
# 5.5 units along the view: a ball of diameter 1 is about 300 reference pixels wide there;
# scaled down a little so it clears the title and the play button.
TURNTABLE_PLACE = [0, 3.0, -2.5]
TURNTABLE_SCALE = 0.85
PEDESTAL_GOLD = [0.95, 0.75, 0.3, 1]

CLOUDS = "Clouds"
BAND = CLOUDS + "/Band"
BAND_WIDTH = 30    # one repeat of the band, world units; the view is 26 units wide at its depth
BAND_DEPTH = 32    # z of the band: 40 units from the camera
BAND_SPEED = 0.8   # units per second: a cloud takes about half a minute to cross the screen
CLOUD_WHITE = [1, 1, 1, 1]
CLOUDS_PER_ROW = 3  # in each repeat: a few clouds of three puffs keep the software renderer's frames short

HILL_GREEN = [0.42, 0.68, 0.38, 1]
GROUND_GREEN = [0.36, 0.55, 0.34, 1]
HILL_DARK = [0.33, 0.58, 0.33, 1]
MILL_WHITE = [0.95, 0.93, 0.88, 1]
BLADE_WOOD = [0.62, 0.4, 0.22, 1]
POLE_GREY = [0.85, 0.85, 0.8, 1]
FLAG_RED = [0.95, 0.2, 0.3, 1]
EASE = {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}  # starts and ends at rest

DUCK_SHEET = "Sprites/Duck"  # the waddle frames, Walk0 (standing) to Walk4
DUCK_WALK = 1300             # reference pixels from the right edge to beyond the left one


def mesh(shape, color, shadows=False):
    return {"type": "MeshRenderer", "fields": {"mesh": shape, "color": list(color), "castShadows": shadows}}


def part(name, shape, color, position, scale, rotation=(0, 0, 0)):
    return {"name": name, "transform": {"position": list(position), "rotation": list(rotation), "scale": list(scale)},
            "components": [mesh(shape, color)]}


# ---------------------------------------------------------------- the turntable

def covering_panels():
    """The full-screen panels the turntable hides under: the shop shows its own row of balls
    where the turntable stands, and the others take drags of their own."""
    return [p for p in (menu.SHOP, menu.LEVELS, menu.SETTINGS) if menu.present(p)]


def turntable():
    pedestal = part("Pedestal", "cylinder", PEDESTAL_GOLD, (0, -0.56, 0), (1.15, 0.07, 1.15))
    rim = part("Rim", "cylinder", [0.75, 0.5, 0.15, 1], (0, -0.62, 0), (1.25, 0.06, 1.25))
    # The spinner carries the turning and the ball the shop chose, placed in it at start.
    spinner = {"name": "Spinner", "components": [{"type": "RotateOnSwipe"}]}
    fields = {"Balls": [ballgen.resource_path(i) for i in range(len(ballgen.LOOKS))],
              "coveredBy": covering_panels(), "spinner": SPINNER}
    return {"name": TURNTABLE, "transform": {"position": TURNTABLE_PLACE, "scale": [TURNTABLE_SCALE] * 3},
            "components": [{"type": "TurntableBall", "fields": fields}], "children": [rim, pedestal, spinner]}


# ---------------------------------------------------------------- clouds

def cloud(name, x, y, size, rng):
    """A cloud of three flattened puffs around (x, y) on the band."""
    puffs = []
    for k in range(3):
        dx = rng.uniform(-1.2, 1.2) * size
        dy = rng.uniform(-0.15, 0.25) * size
        w = rng.uniform(1.0, 1.6) * size
        puffs.append(part(f"Puff{k}", "sphere", CLOUD_WHITE, (round(dx, 2), round(dy, 2), round(rng.uniform(-0.5, 0.5), 2)),
                          (round(w, 2), round(w * 0.55, 2), round(w * 0.6, 2))))
    return {"name": name, "transform": {"position": [round(x, 2), round(y, 2), 0]}, "children": puffs}


def clouds():
    """Two rows of clouds, one low between the horizon and the title, one above the title.
    The band holds one repeat of clouds and a copy of it one width to the right, so when it has
    scrolled one width and is put back, the screen shows the same picture as before."""
    rng = random.Random(6)
    repeat = []
    for row, (low, high, size) in enumerate(((4.2, 6.0, 1.1), (14.5, 16.5, 1.5))):
        for k in range(CLOUDS_PER_ROW):
            x = -BAND_WIDTH / 2 + (k + rng.uniform(0.2, 0.8)) * BAND_WIDTH / CLOUDS_PER_ROW
            repeat.append((f"Cloud{row}{k}", x, rng.uniform(low, high), size * rng.uniform(0.8, 1.2), rng.randint(0, 10 ** 6)))
    children = []
    for copy in (0, 1):
        for name, x, y, size, seed in repeat:
            children.append(cloud(f"{name}_{copy}", x + copy * BAND_WIDTH, y, size, random.Random(seed)))
    # The collider only measures the band: disabled, it stays out of the physics world.
    measure = {"type": "BoxCollider", "fields": {"enabled": False, "isTrigger": True, "size": [BAND_WIDTH, 1, 1]}}
    band = {"name": "Band", "transform": {"position": [0, 0, BAND_DEPTH]}, "components": [measure], "children": children}
    return {"name": CLOUDS, "components": [{"type": "menuRotationScript", "fields": {"Cloud": BAND, "Speed": BAND_SPEED}}],
            "children": [band]}


# ---------------------------------------------------------------- hills, windmill and flag

def windmill():
    """On the left hill: a white tower with four wooden blades turning a fixed step a frame."""
    blades = {"name": "Blades", "transform": {"position": [0, 3.4, -0.6], "rotation": [90, 0, 0]},
              "components": [{"type": "Rotatefan", "fields": {"speed": 1.2}}],
              "children": [part(f"Blade{k}", "box", BLADE_WOOD, (0, 0, 0), (3.8, 0.1, 0.42), (0, 45 * k, 0)) for k in range(4)]
              + [part("Hub", "sphere", MILL_WHITE, (0, 0, 0), (0.5, 0.5, 0.5))]}
    return {"name": "Windmill", "transform": {"position": [-5.4, 0.3, 24], "scale": [0.85] * 3},
            "children": [part("Tower", "cylinder", MILL_WHITE, (0, 1.7, 0), (0.9, 1.7, 0.9)),
                         part("Roof", "sphere", FLAG_RED, (0, 3.4, 0), (1.1, 0.9, 1.1)), blades]}


def flag():
    """On the right hill: a pole and a pennant swinging to and fro in the wind."""
    wave = {"type": "PropAnim", "fields": {"rotate": True, "rotA": [0, -25, 0], "rotB": [0, 25, 0], "fDuration": 1.1, "bDuration": 1.1,
                                           "fCurve": EASE, "bCurve": EASE, "iDelay": 0, "fDelay": 0}}
    cloth = {"name": "Cloth", "transform": {"position": [0, 3.1, 0]}, "components": [wave],
             "children": [part("Pennant", "box", FLAG_RED, (0.55, 0, 0), (1.1, 0.6, 0.05))]}
    return {"name": "Flag", "transform": {"position": [5.6, 0.9, 16]},
            "children": [part("Pole", "cylinder", POLE_GREY, (0, 1.7, 0), (0.1, 1.7, 0.1)),
                         part("Knob", "sphere", [1, 0.82, 0.15, 1], (0, 3.45, 0), (0.22, 0.22, 0.22)), cloth]}


def hills():
    """Low hills along the horizon, far enough that they only rise a little above it."""
    out = []
    for k, (x, z, w, h, color) in enumerate(((-9, 28, 10, 2.2, HILL_GREEN), (-2, 34, 14, 2.0, HILL_DARK),
                                             (7, 24, 11, 2.4, HILL_GREEN), (15, 36, 12, 2.6, HILL_DARK))):
        out.append(part(f"Hill{k}", "sphere", color, (x, -0.4, z), (w, h, w * 0.5)))
    return {"name": "Hills", "children": out + [windmill(), flag()]}


def ground():
    """A meadow under everything, so the lower half of the screen is grass for the white captions
    to stand out on, fading into the haze towards the horizon."""
    return part("Ground", "box", GROUND_GREEN, (0, -0.05, 60), (240, 0.1, 160))


def objects():
    return [turntable(), clouds(), hills(), ground()]


# ---------------------------------------------------------------- the duck

def main_screen():
    return duck()


def duck():
    """Waddles right to left along the top of the title ribbon and starts again at the right.
    The foot of the screen is kept for the banner. Drawn under the buttons, it passes behind the
    balance and the settings button. It only moves while its sheet plays, so it goes in steps."""
    walker = {"type": "duckSpriteMovement", "fields": {
        "ObjName": DUCK_SHEET, "_FrameRate": 8, "move": True, "_moveTowardLeft": True, "movementSpeed": 110,
        "playAgainTime": 0.6, "InvokePlay": True, "FirstPlayTime": 1.5,
        "startPosition": menu.MAIN_BUTTONS + "/DuckStart", "lastPosition": menu.MAIN_BUTTONS + "/DuckEnd"}}
    image = {"type": "Image", "fields": {"sprite": DUCK_SHEET + "/Walk0", "raycastTarget": False}}
    # Its feet on the ribbon's upper edge, just off the right of the screen at the start.
    feet = menu.TITLE_Y + 138 / 1920
    return [{"name": "Duck", "components": [rect((1, feet), (1, feet), (30, -6), (134, 85)), image, walker]},
            {"name": "DuckStart", "components": [rect((0, 0), (0, 0))]},
            {"name": "DuckEnd", "transform": {"position": [-DUCK_WALK, 0, 0]}, "components": [rect((0, 0), (0, 0))]}]


def settings():
    # The sun would throw the turntable ball's shadow onto the meadow under the buttons, a dark
    # blob with nothing to explain it; shadows end a metre from the camera, before any scenery.
    return {"shadowDistance": 1}
