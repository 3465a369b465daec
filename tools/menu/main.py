"""The menu's main screen: camera, effect player, title and the play control."""
from uikit import GOOD, button, label, source

# Paths the menu's parts agree on: each panel is a full-screen child of the canvas, inactive
# at start, opened and closed by PanelSwitch controls.
CANVAS = "Canvas"
MAIN_BUTTONS = "Canvas/MainButtons"   # MainMenuScript.allButtons
SHOP = "Canvas/Shop"
LEVELS = "Canvas/Levels"
SETTINGS = "Canvas/Settings"
EXIT_PANEL = "Canvas/Exitpanel"        # quit confirmation, an overlay
LOADING_PANEL = "Canvas/Loadingpanel"  # shown while "Level1" loads, an overlay
TOTAL_COINS = "Canvas/MainButtons/CoinPill/TotalCoins"
MENU_SCRIPT = "MenuScript"             # the object carrying MainMenuScript
SOUND = "SoundManager"

SFX = ["BUTTON", "BACKBUTTON", "PURCHASEBALL", "NOCOINS"]


def objects():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -8], "rotation": [10, 0, 0]},
         "components": [{"type": "Camera"}]},
        {"name": "SoundManager", "components": [{"type": "NewVolumerControllers", "fields": {
            "sfx": "SoundManager/SFX", "SFX_Names": SFX, "SFX_Clips": ["Sounds/" + n.capitalize() for n in SFX]}}],
         "children": [source("SFX")]},
        {"name": "Ball", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0.9, 0.2, 0.2, 1]}}]},
    ]


def canvas():
    return [
        label("Title", "rollcourse", (0.5, 0.8), (1000, 200), 120),
        button("PlayButton", "Play", (0.5, 0.25), "Canvas", "Load", GOOD, (620, 180)),
    ]


def canvas_components():
    return [{"type": "SceneLoader", "fields": {"sceneName": "Level1"}}]
