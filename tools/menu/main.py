"""The menu's main screen: camera, effect player, the coin balance, play, the buttons that open
the other panels, share, rate, privacy, the menu coin reward, the quit confirmation, the
loading screen, and the back key built from every part's back actions."""
import os

from menu import daynight
from uikit import BOLD, bold, label, rect, source, transition

# Paths the menu's parts agree on: each panel is a full-screen child of the canvas, inactive
# at start, opened and closed by PanelSwitch controls.
CANVAS = "Canvas"
MAIN_BUTTONS = "Canvas/MainButtons"   # MainMenuScript.allButtons
SHOP = "Canvas/Shop"
LEVELS = "Canvas/Levels"
SETTINGS = "Canvas/Settings"
EXIT_PANEL = "Canvas/Exitpanel"        # quit confirmation, an overlay
LOADING_PANEL = "Canvas/Loadingpanel"  # shown while "Level1" loads, an overlay
COIN_PILL = MAIN_BUTTONS + "/CoinPill"  # the balance
TOTAL_COINS = COIN_PILL + "/TotalCoins"
BLOCKER = "Canvas/DisableMultiTouch"   # swallows taps for a moment after the menu opens
MENU_SCRIPT = "MenuScript"             # the object carrying MainMenuScript
SOUND = "SoundManager"

# The two bottom rows stand clear of the small banner the ad manager shows at the screen's foot.
ROW_Y = 0.29
LINKS_Y = 0.16
# The play button sits low enough to leave the turntable's ball room between it and the title.
TITLE_Y = 0.815
PLAY_Y = 0.47
PLAY_SIZE = 320
# The coin reward's status plate: over the turntable's foot, clear of the title above and the
# play button below (its top is at PLAY_Y plus half of PLAY_SIZE of the 1920 high layout).
REWARD_STATUS = MAIN_BUTTONS + "/RewardStatus"
STATUS_Y = 0.585
STATUS_SIZE = (860, 100)
REWARD_STATUS_SECONDS = 4
SFX = ["BUTTON", "BACKBUTTON", "PURCHASEBALL", "NOCOINS"]
COINS_SHAKE = "Anims/MenuCoinsShake"
START_BLOCK = "Anims/MenuStartBlock"
START_BLOCK_SECONDS = 0.35  # long enough to swallow the tail of a tap made on the previous screen
INK = (0.16, 0.2, 0.36, 1)  # dark text on light cards
SHARE_SUBJECT = "Roll with me in rollcourse"
SHARE_BODY = "I'm rolling through obstacle courses in rollcourse. Can you beat my level? https://rollcourse.example/get"


def image(sprite, color=(1, 1, 1, 1), raycast=False):
    return {"type": "Image", "fields": {"sprite": sprite, "color": list(color), "raycastTarget": raycast}}


def box(at, size):
    x, y = at
    w, h = size
    return rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2))


def picture(name, sprite, at, size, color=(1, 1, 1, 1), children=()):
    return {"name": name, "components": [box(at, size), image(sprite, color)], "children": list(children)}


def online(obj):
    """Hidden for the scene's life when the device is offline, as a player expects of links."""
    obj["components"].append({"type": "InternetAvailabilityCheck"})
    return obj


def round_button(name, icon, at, size, actions, base="Sprites/ButtonRound", caption=None, extra=()):
    """A round icon button with an optional caption under it; actions are (target, operation)."""
    children = [picture("Icon", icon, (0.5, 0.52), (size * 0.56, size * 0.56))]
    if caption:
        children.append(bold(label("Caption", caption, (0.5, -0.18), (size * 1.9, 60), 40)))
    return {"name": name, "components": [box(at, (size, size)), image(base, raycast=True),
                                         {"type": "Button", "fields": {"onClick": [{"target": t, "operation": op} for t, op in actions]}},
                                         *extra],
            "children": children}


PANEL_MODULES = {SHOP: "shop", LEVELS: "levels", SETTINGS: "settings"}


def present(panel):
    """Whether the part that builds the panel is there (parts land one by one)."""
    return os.path.exists(os.path.join(os.path.dirname(__file__), PANEL_MODULES[panel] + ".py"))


def panel_button(name, icon, at, size, sound, panel, **kw):
    """Opens a panel by a PanelSwitch on the button. The main buttons stay where they are, under
    the full-screen panel: each panel's close control only closes the panel itself."""
    actions, extra = [(MENU_SCRIPT, sound)], []
    if present(panel):
        actions.append((MAIN_BUTTONS + "/" + name, "Show"))
        extra.append({"type": "PanelSwitch", "fields": {"show": [panel]}})
    return round_button(name, icon, at, size, actions, extra=extra, **kw)


def caption_button(name, caption, at, size, base, actions):
    w, h = size
    return {"name": name, "components": [box(at, size), image(base, raycast=True),
                                         {"type": "Button", "fields": {"onClick": [{"target": t, "operation": op} for t, op in actions]}}],
            "children": [bold(label("Label", caption, (0.5, 0.54), (w, h), 64))]}


def objects():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -8], "rotation": [10, 0, 0]},
         "components": [{"type": "Camera"}]},
        {"name": SOUND, "components": [{"type": "NewVolumerControllers", "fields": {
            "sfx": SOUND + "/SFX", "SFX_Names": SFX, "SFX_Clips": ["Sounds/" + n.capitalize() for n in SFX]}}],
         "children": [source("SFX")]},
        {"name": MENU_SCRIPT, "components": [
            {"type": "MainMenuScript", "fields": {
                "allButtons": MAIN_BUTTONS, "Exitpanel": EXIT_PANEL, "Loadingpanel": LOADING_PANEL, "TotalCoins": TOTAL_COINS,
                "DisableMultiTouch": BLOCKER, "links": "Settings/App"}},
            {"type": "RateShareMore", "fields": {"subject": SHARE_SUBJECT, "body": SHARE_BODY}},
            # Times the start blocker: its event runs MultiTouchInvoke, which hides it.
            {"type": "Animator", "fields": {"controller": START_BLOCK}}]},
    ]


def title():
    return picture("Title", "Sprites/Header", (0.5, TITLE_Y), (960, 300), children=[
        bold(label("Text", "rollcourse", (0.5, 0.56), (800, 200), 110))])


def reward_button(script):
    """The menu's coin reward: +200 for each rewarded ad watched to its end (RewardedOffer);
    where no ad can show it grants on the press and shows no video mark."""
    path = MAIN_BUTTONS + "/RewardButton"
    offer = {"type": "RewardedOffer", "fields": {
        "onRewarded": [{"target": script, "operation": "rewardAwardedMM"}], "repeatable": True, "adMark": path + "/AdMark",
        "caption": path + "/Caption", "adCaption": "Watch: +200", "freeCaption": "+200",
        "status": REWARD_STATUS + "/Text", "statusBox": REWARD_STATUS, "statusSeconds": REWARD_STATUS_SECONDS,
        "notReadyText": "No video yet. Try again soon.", "notWatchedText": "Watch to the end for +200."}}
    button = round_button("RewardButton", "Sprites/CoinStack", (0.8, ROW_Y), 200, [(path, "Watch")], base="Sprites/ButtonRoundGreen",
                          caption="+200", extra=[offer])
    button["children"].append(picture("AdMark", "Sprites/IconVideo", (0.86, 0.86), (80, 80)))
    return button


def reward_status():
    """Why the coin reward gave nothing, on a dark plate across the turntable's foot: the one
    strip of the main screen that holds no control, at every window shape (the rows sit by
    fractions of the height, the plate between the ball and the play button). Hidden while
    there is nothing to say; it goes by itself after a few seconds."""
    plate = picture(REWARD_STATUS.split("/")[-1], "Sprites/PanelDark", (0.5, STATUS_Y), STATUS_SIZE, children=[
        bold(label("Text", "", (0.5, 0.5), (STATUS_SIZE[0] - 40, STATUS_SIZE[1]), 46, (1, 0.92, 0.6, 1)))])
    plate["active"] = False
    return plate


def main_buttons():
    s = MENU_SCRIPT
    play = round_button("PlayButton", "Sprites/IconPlay", (0.5, PLAY_Y), PLAY_SIZE, [(s, "PLAY")], base="Sprites/ButtonRoundGreen")
    play["children"].append(bold(label("Caption", "PLAY", (0.5, -0.12), (600, 110), 84)))
    row = [
        panel_button("ShopButton", "Sprites/IconShop", (0.2, ROW_Y), 200, "ButtonSound", SHOP,
                     base="Sprites/ButtonRoundOrange", caption="Shop"),
        panel_button("LevelsButton", "Sprites/IconLevels", (0.5, ROW_Y), 200, "MenuToLevel", LEVELS, caption="Levels"),
        online(reward_button(s)),
    ]
    small = 140
    links = [
        panel_button("SettingsButton", "Sprites/IconSettings", (0.9, 0.955), small, "ButtonSound", SETTINGS),
        online(round_button("ShareButton", "Sprites/IconShare", (0.17, LINKS_Y), small, [(s, "Share")], caption="Share")),
        online(round_button("RateButton", "Sprites/IconRate", (0.39, LINKS_Y), small, [(s, "rate")], caption="Rate")),
        online(round_button("PrivacyButton", "Sprites/IconPrivacy", (0.61, LINKS_Y), small, [(s, "Policy")], caption="Privacy")),
        round_button("QuitButton", "Sprites/IconQuit", (0.83, LINKS_Y), small, [(s, "Quit")], base="Sprites/ButtonRoundOrange",
                     caption="Quit"),
    ]
    # Filled by LoadingTime at the menu's start; hidden meanwhile.
    return {"name": MAIN_BUTTONS.split("/")[-1], "components": [rect((0, 0), (1, 1))],
            "children": [*decorations(), title(), coin_pill(), play, *row, *links, reward_status()]}


def decorations():
    """The scenery part's pictures that belong to the main screen, so they hide with it; drawn
    first, under the buttons."""
    if not os.path.exists(os.path.join(os.path.dirname(__file__), "scenery.py")):
        return []
    from menu import scenery
    return scenery.main_screen()


def canvas():
    return [main_buttons()]


def coin_pill():
    return picture(COIN_PILL.split("/")[-1], "Sprites/PanelDark", (0.2, 0.955), (380, 124), children=[
        picture("Coin", "Sprites/Coin", (0.16, 0.5), (104, 104)),
        {"name": "TotalCoins", "components": [rect((0.32, 0), (0.96, 1)),
                                              {"type": "Text", "fields": {"text": "0", "fontSize": 64, "color": [1, 0.88, 0.3, 1],
                                                                          "alignment": "MiddleCenter", "raycastTarget": False, "font": BOLD}},
                                              {"type": "Animator", "fields": {"controller": COINS_SHAKE}}]},
    ])


def dim(name, children, active, color=(0, 0, 0, 0.62)):
    return {"name": name, "active": active, "components": [rect((0, 0), (1, 1)), image("Sprites/Dim", color, raycast=True)],
            "children": children}


def exit_panel():
    s = MENU_SCRIPT
    card = picture("Card", "Sprites/Panel", (0.5, 0.5), (860, 640), children=[
        picture("Header", "Sprites/Header", (0.5, 0.95), (700, 200), children=[bold(label("Text", "Quit", (0.5, 0.58), (600, 120), 72))]),
        label("Question", "Leave the game?", (0.5, 0.62), (760, 120), 64, INK),
        caption_button("Yes", "Yes", (0.28, 0.24), (300, 150), "Sprites/ButtonRed", [(s, "Yes")]),
        caption_button("No", "No", (0.72, 0.24), (300, 150), "Sprites/ButtonGreen", [(s, "No")]),
    ])
    return transition(dim(EXIT_PANEL.split("/")[-1], [card], False), EXIT_PANEL + "/Card")


def loading_panel():
    return dim(LOADING_PANEL.split("/")[-1], [
        daynight.loading_backdrop(),
        picture("Ball", "Sprites/ButtonRoundGreen", (0.5, 0.56), (220, 220), children=[
            picture("Icon", "Sprites/IconPlay", (0.5, 0.52), (120, 120))]),
        bold(label("Text", "Loading...", (0.5, 0.44), (900, 140), 84)),
    ], False, (0.05, 0.08, 0.2, 0.96))


def blocker():
    """Transparent and over everything: taps land on it, not on the buttons, until it goes."""
    return dim(BLOCKER.split("/")[-1], [], True, (0, 0, 0, 0))


def overlays():
    return [exit_panel(), loading_panel(), blocker()]


def back_key(actions):
    """The quit confirmation and the loading screen sit over every panel, so they come first;
    while loading the key does nothing. With no panel open the key offers to quit."""
    own = [{"panel": LOADING_PANEL},
           {"panel": EXIT_PANEL, "target": MENU_SCRIPT, "operation": "No"}]
    return {"type": "BackKeyHandler", "fields": {"panels": own + list(actions),
                                                  "otherwise": [{"target": MENU_SCRIPT, "operation": "Quit"}]}}


def coins_shake():
    """The balance jolts sideways when the shop finds it short ("NoCoinAnim")."""
    wobble = {"keys": [[0, 0], [0.05, -22], [0.1, 22], [0.15, -16], [0.2, 16], [0.25, -8], [0.3, 8], [0.36, 0]]}
    return {"kind": "animator", "parameters": {"NoCoinAnim": {"type": "trigger"}},
            "states": [{"name": "Still"}, {"name": "Shake", "clip": {"curves": {"localPosition.x": wobble}}}],
            "transitions": [{"from": "Still", "to": "Shake", "trigger": "NoCoinAnim"},
                            {"from": "Shake", "to": "Shake", "trigger": "NoCoinAnim"},
                            {"from": "Shake", "to": "Still", "exitTime": True}],
            "default": "Still"}


def start_block():
    return {"kind": "animator", "states": [{"name": "Blocking", "clip": {"duration": START_BLOCK_SECONDS},
                                            "events": [{"time": START_BLOCK_SECONDS, "operation": "MultiTouchInvoke"}]}]}


def resources():
    return {COINS_SHAKE: coins_shake(), START_BLOCK: start_block()}


def settings():
    # A sky behind the menu until the scenery part sets its own.
    return {"skybox": "Skyboxes/Day"}
