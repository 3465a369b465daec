"""The menu's day/night setting: the sun, the backdrop picture over the sky (DayNightModes sits
on it), the sun or moon at the top of the screen, and the same pictures on the loading screen.
Its two toggles, real time and night, sit in the settings card (settings.py's lighting_row)."""
from uikit import picture, rect, sprite_image

BACKDROP = "Canvas/DayNightBackdrop"   # DayNightModes, and its BackgroundRawImage
LOADING = "Canvas/Loadingpanel"        # main.py's loading screen, which carries loading_backdrop()
SUN = "Directional Light"
DAY_PICTURE = "Sprites/SkyDay"
NIGHT_PICTURE = "Sprites/SkyNight"


def objects():
    return [{"name": SUN, "transform": {"rotation": [63.4, -36.8, 0]},
             "components": [{"type": "Light", "fields": {"type": 0, "color": [1, 1, 1, 1], "intensity": 1}}]}]


def sky_marks():
    """The sun by day, the moon with a soft halo by night, centred at the top of the screen."""
    sun = picture("Sun", "Sprites/IconSun", (0.5, 0.93), (150, 150), (1, 0.93, 0.55, 1))
    moon = picture("Moon", "Sprites/IconMoon", (0.5, 0.93), (140, 140), (0.95, 0.95, 1, 1))
    moon["active"] = False
    return sun, moon


def canvas():
    sun, moon = sky_marks()
    halo = picture("MoonHalo", "Sprites/IconMoon", (0.5, 0.93), (230, 230), (0.7, 0.8, 1, 0.18))
    halo["active"] = False
    backdrop = {"name": BACKDROP.split("/")[-1], "components": [rect((0, 0), (1, 1)), sprite_image(NIGHT_PICTURE, raycast=False),
                                                                {"type": "DayNightModes", "fields": modes_fields()}],
                "children": [halo, sun, moon]}
    return [backdrop]


def modes_fields():
    from menu.settings import LIGHTING_ROW
    return {"DayMode": DAY_PICTURE, "NightMode": NIGHT_PICTURE, "DaySky": BACKDROP + "/Sun", "NightSky": BACKDROP + "/Moon",
            "levelNightMode": BACKDROP + "/MoonHalo", "directionalLightObject": SUN,
            "LoadingackgroundRawImage": LOADING + "/Backdrop/Sky", "LoadingDaySky": LOADING + "/Backdrop/Sun",
            "LoadingNightSky": LOADING + "/Backdrop/Night",
            "toggleNature": LIGHTING_ROW + "/RealTimeToggle", "toggleNight": LIGHTING_ROW + "/NightToggle"}


LOADING_DAY = "Sprites/LoadingDay"
LOADING_NIGHT = "Sprites/LoadingNight"


def loading_backdrop():
    """The loading screen's own sky, first among its children. The menu's sky pictures are a
    wash that lets the 3D scene show through, and the loading screen has no 3D scene behind it,
    so it is opaque: the day sky with its hills, the sky picture over it, and by night an
    opaque night sky (its stars drawn in) with the moon, or by day the sun, over both."""
    sun, moon = sky_marks()
    sky = {"name": "Sky", "components": [rect((0, 0), (1, 1)), sprite_image(NIGHT_PICTURE, raycast=False)]}
    night = {"name": "Night", "active": False, "components": [rect((0, 0), (1, 1)), sprite_image(LOADING_NIGHT, raycast=False)],
             "children": [dict(moon, active=True)]}
    return {"name": "Backdrop", "components": [rect((0, 0), (1, 1)), sprite_image(LOADING_DAY, raycast=False)],
            "children": [sky, night, sun]}
