"""The ball shop: the 3D carousel of the 14 balls, the shop panel with its price, buy, play and
carousel controls, and the coin-shortfall panel. Ball looks come from tools/ballgen.py."""
import ballgen
from uikit import BOLD, bold, label, rect, transition

SHOP = "Canvas/Shop"
CAROUSEL = "ShopCarousel"
ROW = CAROUSEL + "/Row"
NO_COINS = SHOP + "/NoCoins"
# The menu's main buttons and balance, hidden while the shop is open: the carousel shows through
# the shop panel, and the shop's own balance, which follows purchases, stands in for the menu's.
MAIN_BUTTONS = "Canvas/MainButtons"
# The menu's sky wash with its sun, clouds or stars lies over the 3D view; the shop's own
# backdrop stands in for it, so it hides while the shop is open.
SKY_WASH = "Canvas/DayNightBackdrop"
# The menu's meadow runs in front of the backdrop at the foot of the view: it hides too.
MEADOW = "Ground"

# The row of balls sits in front of the menu camera (at (0, 3, -8), 10 degrees down): its
# current-ball place is 3.5 units along the view, and the row is turned to run across the view
# (the next ball to the right) and scaled by half, so the 3-unit steps of the carousel show the
# current ball large with its neighbours peeking in at the screen edges.
ROW_PLACE = [0, 2.8, -4.55]
ROW_SCALE = 0.5
BALL_SCALE = 2.0
SPIN_SPEED = 20


def box(x, y, w, h):
    """A rectangle of w x h reference pixels centred on the anchor point (x, y) of its parent."""
    return rect((x, y), (x, y), (-w / 2, -h / 2), (w / 2, h / 2))


def picture(name, sprite, at, size, color=(1, 1, 1, 1), children=(), active=True, extra=()):
    return {"name": name, "active": active,
            "components": [box(*at, *size), {"type": "Image", "fields": {"sprite": sprite, "color": list(color), "raycastTarget": False}},
                           *extra],
            "children": list(children)}


def control(name, sprite, at, size, actions, children=(), active=True, extra=()):
    """A sprite button running each (target, operation) of actions."""
    return {"name": name, "active": active,
            "components": [box(*at, *size), {"type": "Image", "fields": {"sprite": sprite}},
                           {"type": "Button", "fields": {"onClick": [{"target": t, "operation": op} for t, op in actions]}}, *extra],
            "children": list(children)}


def caption(name, text, at=(0.5, 0.5), size=(600, 140), font=64, color=(1, 1, 1, 1)):
    return bold(label(name, text, at, size, font, color))


# ---------------------------------------------------------------- 3D carousel

def objects():
    balls = []
    for i in range(len(ballgen.LOOKS)):
        ball = ballgen.template(i)
        # Turned back against the row, so each ball faces the camera as its picture does.
        ball["transform"] = {"position": [0, 0, -3 * i], "rotation": [0, 90, 0], "scale": [BALL_SCALE] * 3}
        balls.append(ball)
    # Far wider and taller than the view at any window shape, so the menu scene never shows
    # around it.
    # A thin box rather than a quad: a box's texture is laid out in world units, so the quilting
    # stays square however far the wall is stretched.
    backdrop = {"name": "Backdrop", "transform": {"position": [0, 1.6, -2.2], "rotation": [10, 0, 0], "scale": [60, 30, 0.1]},
                "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "material": "Materials/Showroom", "castShadows": False}}]}
    stage = {"name": "Stage", "transform": {"position": [0, ROW_PLACE[1] - 0.55, ROW_PLACE[2] + 0.2], "scale": [1.3, 0.04, 0.9]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.95, 0.75, 0.3, 1], "castShadows": False}}]}
    row = {"name": "Row", "transform": {"position": ROW_PLACE, "rotation": [0, -90, 0], "scale": [ROW_SCALE] * 3}, "children": balls}
    # Shown only while the shop panel is (ShowWithPanel on the panel).
    return [{"name": CAROUSEL, "active": False, "children": [backdrop, stage, row]}]


# ---------------------------------------------------------------- the shop panel

def top_bar():
    close = control("Close", "Sprites/ButtonRound", (0.09, 0.5), (140, 140),
                    [(SHOP + "/TopBar/Close", "Switch")], [picture("Icon", "Sprites/IconBack", (0.5, 0.5), (84, 84))],
                    extra=[{"type": "PanelSwitch", "fields": {"hide": [SHOP]}}])
    # Styled as the menu's balance, which it stands in for while the shop is open.
    coins = picture("CoinPill", "Sprites/PanelDark", (0.8, 0.5), (380, 124), children=[
        picture("Coin", "Sprites/Coin", (0.16, 0.5), (104, 104)),
        {"name": "TotalCoins", "components": [rect((0.32, 0), (0.96, 1)),
                                              {"type": "Text", "fields": {"text": "0", "fontSize": 64, "color": [1, 0.88, 0.3, 1],
                                                                          "alignment": "MiddleCenter", "raycastTarget": False, "font": BOLD}},
                                              {"type": "Animator", "fields": {"controller": "Anims/MenuCoinsShake"}}]}])
    ribbon = picture("Ribbon", "Sprites/Header", (0.5, -0.35), (720, 150), children=[caption("Title", "BALL SHOP", (0.5, 0.55), (600, 110), 72)])
    return {"name": "TopBar", "components": [box(0.5, 0.955, 1080, 150)], "children": [close, coins, ribbon]}


LOCK_SHIFT = 173


def carousel_controls():
    arrow = [("LeftButton", "Sprites/IconArrowLeft", 0.09, "leftBtn"), ("RightButton", "Sprites/IconArrowRight", 0.91, "rightBtn")]
    out = [control(n, "Sprites/ButtonRound", (x, 0.6), (160, 160), [(SHOP, op)], [picture("Icon", icon, (0.5, 0.5), (96, 96))])
           for n, icon, x, op in arrow]
    out.append(picture("NewBall", "Sprites/BadgeNew", (0.74, 0.73), (240, 150), active=False))
    lock = picture("LockedBall", "Sprites/ButtonRound", (0.5, 0.5), (150, 150), active=False, children=[
        picture("Lock", "Sprites/IconLock", (0.5, 0.5), (96, 96),
                extra=[{"type": "Animator", "fields": {"controller": "Anims/ShopLock"}}])])
    # On the chosen ball's lower right, a fixed distance from the centre line, so in a wide
    # window it stays on that ball rather than drifting to the next one.
    lock["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (LOCK_SHIFT - 75, -75), (LOCK_SHIFT + 75, 75))
    out.append(lock)
    out.append(picture("comingSoon", "Sprites/ComingSoon", (0.5, 0.6), (720, 240), active=False))
    return out


def no_more_coins():
    # Drawn over the shortfall panel, which opens with it, just below its card.
    return picture("noMoreCoins", "Sprites/PanelDark", (0.5, 0.16), (640, 110), active=False, children=[
        caption("Text", "NOT ENOUGH COINS", size=(620, 100), font=52, color=(1, 0.55, 0.45, 1))])


PRICE_INK = (0.38, 0.2, 0.02, 1)
# In the 520-wide tag: the coin spans 56..152, the digits begin 24 further on.
PRICE_DIGITS_AT = ((176 + 500) / 2 / 520, 0.5)
PRICE_DIGITS_SIZE = (324, 120)
# Just right of the tag (which ends 260 right of the centre), a 20-pixel gap between them: a
# fixed distance from the screen's centre line, so the pair stays together in wide windows.
PURCHASE_SHIFT = 260 + 20 + 75


def owned_plate():
    """An owned ball has nothing left to pay: a plate that says so covers the price tag. It
    rides on the play control, which the shop shows exactly for owned balls; placed over the
    tag, 0.15 of the screen height (288 reference pixels) above the control's centre."""
    return picture("Owned", "Sprites/PanelDark", (0.5, 0.5 + 288 / 180), (520, 150), children=[
        picture("Check", "Sprites/ButtonRoundGreen", (0.16, 0.5), (104, 104), children=[
            picture("Icon", "Sprites/IconCheck", (0.5, 0.5), (64, 64))]),
        caption("Text", "OWNED", (0.58, 0.5), (360, 120), 60, (1, 0.88, 0.3, 1))])


def bottom_controls():
    # Dark digits: white ones vanish on the yellow tag.
    # The digits start a clear gap after the coin: touching it, "4500" read as one blot.
    price = picture("PricePlate", "Sprites/PriceTag", (0.5, 0.31), (520, 150), children=[
        picture("Coin", "Sprites/Coin", (0.2, 0.5), (96, 96)),
        bold(label("Price", "0", PRICE_DIGITS_AT, PRICE_DIGITS_SIZE, 68, PRICE_INK, align="MiddleLeft"))])
    play = control("PlayButton", "Sprites/ButtonGreen", (0.5, 0.16), (620, 180), [(SHOP, "Play")],
                   [picture("Icon", "Sprites/IconPlay", (0.2, 0.5), (100, 100)), caption("Label", "PLAY", (0.58, 0.5), (380, 140), 76),
                    owned_plate()])
    unlock = control("UnlockButton", "Sprites/ButtonOrange", (0.5, 0.16), (620, 180), [(SHOP, "BuyBall")],
                     [picture("Icon", "Sprites/Coin", (0.2, 0.5), (100, 100)), caption("Label", "BUY", (0.58, 0.5), (380, 140), 76)],
                     active=False)
    # Beside the tag, the action it offers: buy (the shop's bag on the orange of the BUY
    # control), not a green tick, which read as "done" before anything was bought.
    purchase = control("purchaseButton", "Sprites/ButtonRoundOrange", (0.5, 0.31), (150, 150), [(SHOP, "BuyBall")],
                       [picture("Icon", "Sprites/IconShop", (0.5, 0.53), (88, 88))], active=False)
    purchase["components"][0] = rect((0.5, 0.31), (0.5, 0.31), (PURCHASE_SHIFT - 75, -75), (PURCHASE_SHIFT + 75, 75))
    return [price, play, unlock, purchase]


def touch_area():
    # A drag that begins over the ball spins it; the buttons above it take their own touches.
    return {"name": "TouchArea", "components": [rect((0.18, 0.42), (0.82, 0.84)),
                                                {"type": "DragHandler", "fields": {"onDrag": [{"target": SHOP, "operation": "OnMouseDrag"}]}}]}


# ---------------------------------------------------------------- the coin-shortfall panel

def advert_offer(grant):
    """The advert offer's coins come through a rewarded ad watched to its end; the panel itself
    draws the button, so the offer only reports why nothing came."""
    return {"type": "RewardedOffer", "fields": {"onRewarded": [{"target": NO_COINS, "operation": "RewardOnUserActivity"}],
                                                "status": NO_COINS + "/Card/AdStatus"}}


CAPTION_BESIDE_MARK = 0.6   # the caption's centre while the video mark sits at the button's left


def offer_caption():
    """The button's caption: the offer's text (Label, kept but not drawn, as the panel writes it)
    drawn by Shown with the spaces at its line ends trimmed, so "WATCH" and the coins line up."""
    hidden = bold(label("Label", "", (0.5, 0.5), (380, 170), 56, (1, 1, 1, 0)))
    shown = bold(label("Shown", "", (0.5, 0.5), (380, 170), 56))
    return {"name": "Caption", "components": [box(CAPTION_BESIDE_MARK, 0.5, 380, 170)], "children": [hidden, shown]}


def no_coins():
    panel = NO_COINS + "/Card"
    grant = panel + "/ClickButton"
    card = picture("Card", "Sprites/Panel", (0.5, 0.52), (940, 1080), children=[
        picture("Header", "Sprites/Header", (0.5, 0.93), (860, 150), children=[
            bold(label("Title", "", (0.5, 0.5), (800, 120), 64))]),
        picture("BallPicture", "Sprites/Balls/Ball0", (0.5, 0.68), (340, 340)),
        picture("OfferIcon", "Sprites/CoinStack", (0.8, 0.56), (170, 170)),
        label("Description", "", (0.5, 0.38), (880, 200), 34, (0.25, 0.2, 0.35, 1)),
        control("ClickButton", "Sprites/ButtonGreen", (0.5, 0.14), (560, 190), [(NO_COINS, "ClickOffer")], [
            picture("Video", "Sprites/IconVideo", (0.18, 0.5), (96, 96)), offer_caption()], extra=[advert_offer(grant)]),
        label("AdStatus", "", (0.5, 0.045), (900, 60), 30, (0.6, 0.2, 0.2, 1)),
        # Green under the white check, which alone is lost on the cream card.
        picture("Done", "Sprites/ButtonRoundGreen", (0.2, 0.56), (150, 150), active=False, children=[
            picture("Icon", "Sprites/IconCheck", (0.5, 0.5), (96, 96))]),
        control("Close", "Sprites/ButtonRoundOrange", (0.94, 0.97), (130, 130), [(panel + "/Close", "Hide")],
                [picture("Icon", "Sprites/IconClose", (0.5, 0.5), (76, 76))],
                extra=[{"type": "PanelSwitch", "fields": {"hide": [NO_COINS]}}]),
    ])
    offer = {"type": "OutOfCoins", "fields": {
        "Icon": panel + "/OfferIcon", "Treasure": "Sprites/Treasure", "ballSprite": "Sprites/CoinStack", "ballName": " THIS BALL",
        "TitleText": panel + "/Header/Title", "DescriptionText": panel + "/Description", "BtnText": grant + "/Caption/Label",
        "BtnShown": grant + "/Caption/Shown", "Caption": grant + "/Caption",
        "captionBesideMark": CAPTION_BESIDE_MARK,
        "Titles": ["FREE COINS", "COIN BUNDLE", "COINS ADDED"], "AdCoin": 1000, "NeedPrice": 1000,
        "AddSprite": [panel + "/OfferIcon", grant + "/Video", panel + "/Done"], "ClickButton": grant, "advertOffer": grant}}
    pictures = {"type": "NoBalls", "fields": {"balls": [f"Sprites/Balls/Ball{i}" for i in range(len(ballgen.LOOKS))],
                                              "Icon": panel + "/BallPicture"}}
    return transition({"name": "NoCoins", "active": False,
                       "components": [rect((0, 0), (1, 1)), {"type": "Image", "fields": {"sprite": "Sprites/Dim", "color": [1, 1, 1, 1]}}, offer, pictures],
                       "children": [card]}, panel)


def shop_fields():
    return {"balls": [f"{ROW}/Ball{i}" for i in range(len(ballgen.LOOKS))], "speedOfBall": 0.25, "rotSpeed": SPIN_SPEED,
            "priceText": SHOP + "/PricePlate/Price", "TotalCoins": SHOP + "/TopBar/CoinPill/TotalCoins",
            "leftButton": SHOP + "/LeftButton", "rightButton": SHOP + "/RightButton", "PlayButton": SHOP + "/PlayButton",
            "UnlockButton": SHOP + "/UnlockButton", "purchaseButton": SHOP + "/purchaseButton", "LockedBall": SHOP + "/LockedBall",
            "comingSoon": SHOP + "/comingSoon", "NewBall": SHOP + "/NewBall", "noMoreCoins": SHOP + "/noMoreCoins",
            "Lock": SHOP + "/LockedBall/Lock", "NoCoins": NO_COINS, "touchArea": SHOP + "/TouchArea"}


def canvas():
    return [{"name": "Shop", "active": False,
             "components": [rect((0, 0), (1, 1)), {"type": "ballSelection", "fields": shop_fields()},
                            {"type": "ShowWithPanel", "fields": {"objects": [CAROUSEL], "hidden": [MAIN_BUTTONS, SKY_WASH, MEADOW]}}],
             "children": [touch_area(), top_bar()]
             + carousel_controls() + bottom_controls() + [no_coins(), no_more_coins()]}]


def back_actions():
    # The shortfall panel closes first, then the shop itself.
    return [{"panel": NO_COINS, "target": NO_COINS + "/Card/Close", "operation": "Hide"},
            {"panel": SHOP, "target": SHOP + "/TopBar/Close", "operation": "Switch"}]
