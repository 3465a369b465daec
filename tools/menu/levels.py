"""The level select: one button per course the game has, four to a page, on pages the player
swipes sideways, with a row of page dots. Each button shows its lock state ("Level" + index:
locked, unlocked, completed; the selected level in its own look) and starts its course through
the menu's loading screen. Opened from the main buttons; closed by its close control or the
back key.
"""
import math

import levelgen
from menu.main import MENU_SCRIPT
from uikit import rect, transition

LEVELS = "Canvas/Levels"
CARD = LEVELS + "/Card"
SWIPE = CARD + "/SwipeArea"
PAGES = SWIPE + "/Pages"
DOTS = CARD + "/Dots"
CLOSE = CARD + "/Close"

COUNT = len(levelgen.COURSES)      # level index i plays template i + 1
COLUMNS, ROWS = 2, 2
PER_PAGE = COLUMNS * ROWS
PAGE_COUNT = max(1, math.ceil(COUNT / PER_PAGE))
# The card's and the swipe area's spans across their parents (fractions of the width). A page
# turn moves the row of pages by the screen width, whatever the window's shape, so each page is
# the swipe area's rectangle moved over by whole screen widths: 1 / (card x swipe area) of the
# swipe area's own width.
CARD_SPAN = (0.04, 0.96)
SWIPE_SPAN = (0.03, 0.97)
PAGE_STEP = 1 / ((CARD_SPAN[1] - CARD_SPAN[0]) * (SWIPE_SPAN[1] - SWIPE_SPAN[0]))
# Names players see under the numbers, in course order; a course without one is named by number.
NAMES = ["First Roll", "Pipe Works", "Narrow Lane", "Ups and Downs", "Rush Hour", "Grand Tour"]
STATE = {"lvlLocked": "Sprites/LevelLocked", "lvlUnlocked": "Sprites/LevelUnlocked",
         "lvlSelected": "Sprites/LevelSelected", "lvlCompleted": "Sprites/LevelCompleted"}
WHITE = [1, 1, 1, 1]
INK = [0.11, 0.14, 0.25, 1]


def box(at, size, anchor_min=None, anchor_max=None):
    """A rectangle of a size centred on a point of its parent (fractions), or spanning anchors."""
    if anchor_min:
        return rect(anchor_min, anchor_max)
    (x, y), (w, h) = at, size
    return rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2))


def image(sprite, color=WHITE, enabled=True, raycast=False):
    f = {"sprite": sprite, "color": color, "raycastTarget": raycast}
    if not enabled:
        f["enabled"] = False
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, rich=False, enabled=True, align="MiddleCenter"):
    f = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if rich:
        f["richText"] = True
    if not enabled:
        f["enabled"] = False
    return {"type": "Text", "fields": f}


def name_of(index):
    return NAMES[index] if index < len(NAMES) else f"Course {index + 1}"


def button_path(index):
    return f"{PAGES}/Page{index // PER_PAGE + 1}/Level{index + 1}"


def level_button(index):
    """Laid out locked: a state this game never writes leaves the button so, shut."""
    cell = index % PER_PAGE
    col, row = cell % COLUMNS, cell // COLUMNS
    at = (0.27 + 0.46 * col, 0.76 - 0.43 * row)
    return {"name": f"Level{index + 1}", "components": [
        box(at, (350, 350)),
        # The frame of an open level; a locked one shows its grey tile alone.
        image("Sprites/PanelDark", [1, 1, 1, 0.92], enabled=False, raycast=True),
        # Selects the level, then starts its course through the menu's loading screen.
        # The locked tile is its own disabled look: only a light dimming on top.
        {"type": "Button", "fields": {"interactable": False, "disabledColor": [0.85, 0.85, 0.85, 1], "onClick": [
            {"target": MENU_SCRIPT, "operation": "ButtonSound"}, {"target": button_path(index), "operation": "SelectLevel"},
            {"target": MENU_SCRIPT, "operation": "PLAY"}]}},
        {"type": "LevelButton", "fields": {"level": index}}],
        "children": [
            {"name": "img", "components": [box((0.5, 0.5), (300, 300)), image(STATE["lvlLocked"])]},
            {"name": "2", "components": [box((0.5, 0.53), (300, 220)), text(f"<b>{index + 1}</b>", 150, rich=True, enabled=False)]},
            # Named even while locked: a player likes to see what lies ahead.
            {"name": "Name", "components": [box((0.5, -0.13), (440, 70)), text(name_of(index), 46, INK)]},
        ]}


def page(number):
    first = (number - 1) * PER_PAGE
    buttons = [level_button(i) for i in range(first, min(first + PER_PAGE, COUNT))]
    left = (number - 1) * PAGE_STEP
    return {"name": f"Page{number}", "components": [rect((left, 0), (left + 1, 1))], "children": buttons}


def dots():
    size, gap = 56, 30
    span = PAGE_COUNT * size + (PAGE_COUNT - 1) * gap
    row = []
    for p in range(PAGE_COUNT):
        x = -span / 2 + size / 2 + p * (size + gap)
        row.append({"name": f"Dot{p + 1}", "components": [rect((0.5, 0.5), (0.5, 0.5), (x - size / 2, -size / 2), (x + size / 2, size / 2)),
                                                         image("Sprites/PageDot")],
                    "children": [{"name": "On", "components": [rect((0, 0), (1, 1)), image("Sprites/PageDotOn")]}]})
    return {"name": "Dots", "components": [box((0.5, 0.075), (600, 80))], "children": row}


def arrow(name, icon, x, operation):
    """Turns the page without a swipe (a mouse, or a player who does not know to swipe); shown
    disabled where there is no page that way (PageSwiper)."""
    return {"name": name, "components": [
        box((x, 0.075), (120, 120)), image("Sprites/ButtonRound", raycast=True),
        {"type": "Button", "fields": {"onClick": [{"target": MENU_SCRIPT, "operation": "ButtonSound"}, {"target": SWIPE, "operation": operation}]}}],
        "children": [{"name": "Icon", "components": [box((0.5, 0.53), (70, 70)), image(icon)]}]}


def card():
    # The pages show only inside the swipe area, just within the card's frame: a page sliding
    # in or out is cut at the card's edge, and one resting off the card takes no taps.
    swipe = {"name": "SwipeArea", "components": [
        box(None, None, (SWIPE_SPAN[0], 0.14), (SWIPE_SPAN[1], 0.86)),
        {"type": "RectMask"},
        {"type": "DragHandler"},
        {"type": "PageSwiper", "fields": {"totalPages": PAGE_COUNT, "percentThreshold": 0.2, "easing": 0.5, "pageContainer": PAGES,
                                          "sliderPanelDots": [f"{DOTS}/Dot{p + 1}/On" for p in range(PAGE_COUNT)],
                                          "previousButton": CARD + "/Previous", "nextButton": CARD + "/Next"}}],
        "children": [{"name": "Pages", "components": [rect((0, 0), (1, 1))], "children": [page(n + 1) for n in range(PAGE_COUNT)]}]}
    header = {"name": "Header", "components": [box((0.5, 1.0), (820, 190)), image("Sprites/Header")],
              "children": [{"name": "Title", "components": [box((0.5, 0.6), (700, 120)), text("<b>SELECT LEVEL</b>", 72, rich=True)]}]}
    close = {"name": "Close", "components": [
        box((0.93, 0.97), (150, 150)), image("Sprites/ButtonRound", raycast=True),
        {"type": "Button", "fields": {"onClick": [{"target": MENU_SCRIPT, "operation": "LevelsToMenu"}, {"target": CLOSE, "operation": "Hide"}]}},
        {"type": "PanelSwitch", "fields": {"hide": [LEVELS]}}],
        "children": [{"name": "Icon", "components": [box((0.5, 0.53), (84, 84)), image("Sprites/IconClose")]}]}
    arrows = [arrow("Previous", "Sprites/IconArrowLeft", 0.2, "PreviousPage"), arrow("Next", "Sprites/IconArrowRight", 0.8, "NextPage")]
    hint = {"name": "Hint", "components": [box((0.5, 0.12), (800, 60)), text("Swipe for more levels", 40, INK)]}
    return {"name": "Card", "components": [box(None, None, (CARD_SPAN[0], 0.13), (CARD_SPAN[1], 0.85)), image("Sprites/Panel", raycast=True)],
            "children": [swipe, dots(), *arrows, hint, header, close]}


def canvas():
    return [transition({"name": "Levels", "active": False, "components": [rect((0, 0), (1, 1)), image("Sprites/Dim", [1, 1, 1, 0.85], raycast=True)],
                        "children": [card()]}, LEVELS + "/Card")]


def objects():
    # Lives outside the panel, so the lock states are filled and a win recorded as soon as the
    # menu opens, whether or not the player looks at the levels.
    return [{"name": "LevelSelect", "components": [{"type": "lvlLocUnlock", "fields": dict(
        {"levelButons": [button_path(i) for i in range(COUNT)]}, **STATE)}]}]


def back_actions():
    return [{"panel": LEVELS, "target": CLOSE, "operation": "Hide"}]
