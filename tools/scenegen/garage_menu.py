"""The menu's garage, customization and login reward screens (used by menu.py).

The garage shows the ten cars of assets/cars/cars.json on a turntable in a small 3D stage behind
the UI (its own camera, lit like the gameplay scenes); the customization screen dresses the same
stage's car with flags and stickers; the login reward panel opens over the main panel on the
first menu visit of a run.
"""
import math

import cars
from track import node
from ui import CARD_STYLE, WHITE, above_banner, button, call, icon, image, label, obj, panel, rect, styled, text

MM = "Canvas"  # MainManager
GARAGE = "Garage"  # GarageManager; its 3D stage is Garage/Stage
STAGE = f"{GARAGE}/Stage"
MODELS = f"{STAGE}/Turntable/Cars"
GARAGE_PANEL = "Canvas/GaragePanel"
CUSTOM_PANEL = "Canvas/CustomizationPanel"
REWARD_PANEL = "Canvas/DailyRewardPanel"
REWARDS = "Rewards"  # DailyRewardManager
LADDER = [500, 1000, 1500, 2000, 2500]
DESIGNS = 16
GOLD = [1, 0.8, 0.15, 1]
PANEL_BG = [0.05, 0.07, 0.14, 0.86]
BLUE = (0.2, 0.55, 0.95, 1)
GREY = (0.3, 0.35, 0.5, 1)
GREEN = (0.2, 0.75, 0.3, 1)


def model_paths():
    return [f"{MODELS}/{c['name']}" for c in cars.CARS]


def show(path, on=True):
    return call(path, "ActiveSwitch", "Show" if on else "Hide")


def switchable(o):
    """Lets buttons show and hide the object."""
    o.setdefault("components", []).append({"type": "ActiveSwitch"})
    return o


def sprite_image(color, sprite):
    c = image(color)
    c["sprite"] = sprite
    return c


def screen_title(s):
    """A screen's name in the top left corner."""
    return obj("Title", [rect((60, -40), (900, 110), (0, 1), (0, 1)), text(s, 80, [1, 0.85, 0.2, 1], "MiddleLeft")])


# ---- the 3D stage ----

CAMERA_AT = [0.0, 2.6, -10.5]
LOOK_AT = [2.3, 0.55, 0.0]  # right of the car, so the car stands left of the info panel


def aim(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [math.degrees(math.atan2(-dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz)), 0]


def stage():
    platform_top = 0.2
    models = []
    for c in cars.CARS:
        m = cars.garage_model(c)
        m["transform"] = {"position": [0, platform_top - 0.15, 0]}
        models.append(m)
    return switchable(node("Stage", [], [
        node("Camera", [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 300}],
             position=CAMERA_AT, rotation=aim(CAMERA_AT, LOOK_AT)),
        # The same sky, ambient light and sun as the levels.
        node("Environment", [{"type": "RenderEnvironment", "skybox": "SkyDay", "ambientLight": [0.45, 0.47, 0.52]}], [
            node("Sun", [{"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True}],
                 rotation=[50, -30, 0]),
        ]),
        node("Floor", [{"type": "MeshRenderer", "mesh": "Plane", "material": "Concrete"}], scale=[12, 1, 12]),
        node("Ring", [{"type": "MeshRenderer", "mesh": "Cylinder",
                       "material": {"color": [0.95, 0.55, 0.1, 1], "glossiness": 0.6}}],
             position=[0, 0.06, 0], scale=[6.6, 0.06, 6.6]),
        node("Turntable", [{"type": "Turntable", "degreesPerSecond": 18}], [
            node("Platform", [{"type": "MeshRenderer", "mesh": "Cylinder",
                               "material": {"color": [0.16, 0.17, 0.2, 1], "glossiness": 0.85}}],
                 position=[0, platform_top / 2, 0], scale=[6.2, platform_top / 2, 6.2]),
            node("Cars", children=models),
        ], rotation=[0, 215, 0]),  # the nose towards the camera
    ], active=False))


def garage_root():
    """GarageManager and the stage; active from the start so the garage wakes with the menu."""
    manager = {
        "type": "GarageManager",
        "Cars": model_paths(),
        "CarsPanels": [f"{GARAGE_PANEL}/Cars/Car{n}" for n in range(1, len(cars.CARS) + 1)],
        "CarLocks": [f"{GARAGE_PANEL}/Cars/Car{n}/Lock" for n in range(1, len(cars.CARS) + 1)],
        "CarPrices": [c["price"] for c in cars.CARS],
    }
    badges = {"type": "SelectedCarBadges",
              "badges": [f"{GARAGE_PANEL}/Cars/Car{n}/InUse" for n in range(1, len(cars.CARS) + 1)]}
    return obj(GARAGE, [manager, badges], [stage()])


# ---- the garage screen ----

def car_stats(c):
    """0..1 bars from a car's tuning: pull (wheel torque per tonne, less for rear drive, whose two
    driven tyres slip sooner), top speed, and handling (steering lock against weight)."""
    def pull(e):
        return e["torque"] * (1.0 if e.get("drive", "AllWheels") == "AllWheels" else 0.75) / e["mass"]

    def handling(e):
        return e["steering"] / (e["mass"] / 1000.0) ** 0.5

    def norm(v, vals, lo=0.25):
        a, b = min(vals), max(vals)
        return round(lo + (1 - lo) * (v - a) / (b - a), 3) if b > a else 1.0

    return [
        ("ACCELERATION", norm(pull(c), [pull(e) for e in cars.CARS])),
        ("TOP SPEED", norm(c["topSpeed"], [e["topSpeed"] for e in cars.CARS])),
        ("HANDLING", norm(handling(c), [handling(e) for e in cars.CARS])),
    ]


def stat_row(name, value, y, note=""):
    return obj(name.title().replace(" ", ""), [rect((0, y), (560, 70))], [
        label("Name", name, (-150, 14), (260, 40), font=26, color=[0.75, 0.82, 0.95, 1], align="MiddleLeft"),
        label("Value", note, (150, 14), (260, 40), font=26, color=WHITE, align="MiddleRight"),
        obj("Back", [rect((0, -18), (560, 18)), image([0.15, 0.18, 0.28, 1], cornerRadius=9)]),
        obj("Bar", [rect((0, -18), (560, 18)),
                    image([0.3, 0.8, 1.0, 1], imageType="Filled", fillMethod="Horizontal", fillAmount=value,
                          cornerRadius=9, gradient=0.5)]),
    ])


def price_text(price):
    return "FREE" if price == 0 else f"{price:,}"


def car_panel(n, c):
    stats = car_stats(c)
    rows = [stat_row(name, v, 120 - i * 90, f"{c['topSpeed']} km/h" if name == "TOP SPEED" else "")
            for i, (name, v) in enumerate(stats)]
    drive = "All-wheel drive" if c.get("drive", "AllWheels") == "AllWheels" else "Rear-wheel drive"
    lock = obj("Lock", [rect((0, -250), (600, 150)), styled([0.02, 0.03, 0.08, 0.97], shadow=0), {"type": "Button"}], [
        icon("Padlock", "Lock", (70, 70), (-250, 0), [0.9, 0.35, 0.3, 1]),
        label("Locked", "LOCKED", (-120, 0), (220, 60), font=34, color=[0.9, 0.35, 0.3, 1]),
        button("BuyButton", f"BUY  {price_text(c['price'])}", (130, 0), [call(GARAGE, "GarageManager", "BuyCar", n)],
               size=(300, 100), color=GOLD, font=34),
    ], active=n != 1)  # car 1 is the free car: never locked
    return obj(f"Car{n}", [rect((-40, 20), (640, 720), (1, 0.5), (1, 0.5)), dict(image(PANEL_BG), **CARD_STYLE)], [
        label("Number", f"CAR {n} / {len(cars.CARS)}", (0, 310), (560, 40), font=26, color=[0.7, 0.75, 0.85, 1]),
        label("Name", c["name"].upper(), (0, 255), (600, 80), font=64, color=WHITE),
        obj("Price", [rect((0, 190), (560, 56))], [
            icon("CoinIcon", "Coin", (44, 44), (-120, 0), [1, 0.8, 0.1, 1]),
            label("Text", price_text(c["price"]), (30, 0), (240, 56), font=44, color=[1, 0.9, 0.3, 1],
                  align="MiddleLeft"),
        ]),
        label("Drive", drive, (0, -115), (560, 40), font=26, color=[0.7, 0.75, 0.85, 1]),
        *rows,
        button("SelectButton", "SELECT", (-150, -250), [
            call(GARAGE, "GarageManager", "SetCurrentCarPlayerPref"), call(MM, "MainManager", "SelectCar", n),
            call(GARAGE, "SelectedCarBadges", "Mark", n)],
            size=(280, 110), color=GREEN, font=42),
        obj("InUse", [rect((0, -175), (280, 34)), image([0.2, 0.75, 0.3, 1], cornerRadius=17, gradient=0.4)], [
            label("Text", "IN USE", (0, 0), (280, 34), font=24, color=WHITE)], active=False),
        button("CustomizeButton", "FLAGS", (150, -250), [
            call(MM, "MainManager", "SelectCar", n), call(GARAGE, "SelectedCarBadges", "Mark", n),
            show(GARAGE_PANEL, False), show(CUSTOM_PANEL),
            call(CUSTOM_PANEL, "flagscustomization", "Aftercomeagainingame")],
            size=(280, 110), color=BLUE, font=42),
        lock,
    ], active=False)


def garage_panel():
    return switchable(panel("GaragePanel", [0, 0, 0, 0], [
        screen_title("GARAGE"),
        obj("CoinBack", [rect((-40, -40), (360, 90), (1, 1), (1, 1)),
                         styled([0.03, 0.05, 0.12, 0.75], radius=26, shadow=14, border=(1, 1, 1, 0.15))], [
            icon("CoinIcon", "Coin", (60, 60), (45, 0), [1, 0.8, 0.1, 1], anchor=(0, 0.5)),
        ]),
        # The menu manager writes the balance here (after every purchase too).
        obj("CoinsText", [rect((-70, -40), (220, 90), (1, 1), (1, 1)), text("0", 48, [1, 0.9, 0.3, 1], "MiddleRight")]),
        obj("Cars", [rect(stretch=True)], [car_panel(n, c) for n, c in enumerate(cars.CARS, 1)]),
        button("PrevButton", "", (80, 20), [call(GARAGE, "GarageManager", "ChangeCar", -1)],
               size=(120, 160), anchor=(0, 0.5), color=(0.1, 0.12, 0.2, 0.85), glyph="ArrowLeft"),
        button("NextButton", "", (-760, 20), [call(GARAGE, "GarageManager", "ChangeCar", 1)],
               size=(120, 160), anchor=(1, 0.5), color=(0.1, 0.12, 0.2, 0.85), glyph="ArrowRight"),
        button("BackButton", "BACK", (120, above_banner(90)), [
            show(GARAGE_PANEL, False), show(STAGE, False), show("Canvas/Background"), show("MenuShowroom"),
            call(MM, "MainManager", "ShowMainPanel", True)], size=(200, 90), anchor=(0, 0), color=GREY),
    ], active=False))


def open_garage_button(pos):
    """The main panel's way in: the menu backdrop gives way to the stage."""
    return button("GarageButton", "GARAGE", pos, [
        call(MM, "MainManager", "ShowMainPanel", False), show("Canvas/Background", False), show("MenuShowroom", False),
        show(STAGE), show(GARAGE_PANEL)], size=(480, 110), color=BLUE, font=52)


# ---- the customization screen ----

# Corner buttons: (name, caption, whichsideflag, highlight operation, place in the corner diagram).
# The highlight list of selectedbtnonoff is 0 none, 1 front right, 2 front left, 3 back right,
# 4 back left.
CORNERS = [
    ("FrontLeft", "FRONT L", 0, "FrontLeftselected", (-170, 40)),
    ("FrontRight", "FRONT R", 1, "FrontRightselected", (170, 40)),
    ("BackLeft", "BACK L", 2, "BackLeftselected", (-170, -75)),
    ("BackRight", "BACK R", 3, "BackRightselected", (170, -75)),
]
HIGHLIGHT_ORDER = ["None", "FrontRight", "FrontLeft", "BackRight", "BackLeft"]


def highlighted(name, caption, pos, calls, size, color, font=30, children=()):
    """A button with a gold frame behind it (its "Highlight", off until it is chosen)."""
    frame = obj(f"{name}Highlight", [rect(pos, (size[0] + 16, size[1] + 16)),
                                     image(GOLD, cornerRadius=min(28, min(size) // 4) + 8)], active=False)
    return [frame, button(name, caption, pos, calls, size=size, color=color, font=font, children=children)]


def customization_panel():
    P = CUSTOM_PANEL
    corners_box = []
    corners_box += highlighted("None", "NO FLAGS", (0, 150), [
        call(P, "selectedbtnonoff", "noflagsselected"), call(P, "flagscustomization", "allflagsoff")],
        (300, 70), GREY)
    for name, caption, side, op, pos in CORNERS:
        corners_box += highlighted(name, caption, pos, [
            call(P, "selectedbtnonoff", op), call(P, "flagscustomization", "selectside", side),
            call(P, "flagscustomization", "selectedflagON")], (260, 90), BLUE)
    # A car seen from above between the corner buttons, nose up.
    corners_box.append(obj("CarSketch", [rect((0, -18), (56, 170)), image([0.4, 0.45, 0.6, 1])], [
        obj("Nose", [rect((0, 72), (56, 26)), image([0.95, 0.55, 0.1, 1])])]))

    designs = []
    for d in range(DESIGNS):
        row, col = divmod(d, 8)
        pos = ((col - 3.5) * 78, 40 - row * 78)
        designs.append(obj(f"Design{d}Highlight", [rect(pos, (76, 76)), image(GOLD)], active=False))
        designs.append(obj(f"Design{d}", [rect(pos, (64, 64)), sprite_image(WHITE, f"flag{d}"),
                                           {"type": "Button", "onClick": [
                                               call(P, "FlagsCustomization", "SetColor", d),
                                               call(P, "flagsbtnhighlighted", "selectedflaghighlightedon", d),
                                               call(P, "flagscustomization", "selectedflagON")]}]))

    def sticker(name, caption, pos, remove, off):
        return button(name, caption, pos, [call(P, "stickerscustomization", remove),
                                           call(P, "stickerscustomization", off)],
                      size=(190, 80), color=(0.75, 0.3, 0.25, 1), font=26)

    box = obj("Box", [rect((-40, 40), (720, 900), (1, 0.5), (1, 0.5)), image(PANEL_BG)], [
        label("FlagsTitle", "FLAGS", (0, 400), (600, 60), font=44, color=[1, 0.85, 0.2, 1]),
        label("CornerHint", "pick a corner, then a design", (0, 350), (640, 40), font=26,
              color=[0.7, 0.75, 0.85, 1]),
        obj("Corners", [rect((0, 130), (700, 400))], corners_box),
        obj("Designs", [rect((0, -110), (700, 200))], designs),
        button("RemoveFlag", "REMOVE FLAG", (0, -230), [call(P, "flagscustomization", "selectedflagoff")],
               size=(320, 70), color=GREY, font=28),
        label("StickersTitle", "STICKERS", (0, -300), (600, 50), font=36, color=[1, 0.85, 0.2, 1]),
        sticker("RemoveTail", "NO TAIL", (-220, -370), "removetail", "AlltailStickersOff"),
        sticker("RemoveLeftWing", "NO LEFT", (0, -370), "removeleftwing", "AllleftwingStickersOff"),
        sticker("RemoveRightWing", "NO RIGHT", (220, -370), "removerightwing", "AllrightwingStickersOff"),
    ])

    corner_paths = {name: f"{P}/Box/Corners/{name}Highlight" for name in HIGHLIGHT_ORDER}
    models = model_paths()
    components = [
        {"type": "flagscustomization",
         **{f"All{c}Flags": cars.flag_paths(models, c) for c in cars.FLAG_CORNERS}},
        {"type": "FlagsCustomization",
         "sidesflagsematt": [cars.flag_material(c) for c in cars.FLAG_CORNERS],
         "flagstextureAray": [{"flagstextures": [f"flag{d}" for d in range(DESIGNS)]} for _ in cars.FLAG_CORNERS]},
        {"type": "flagsbtnhighlighted",
         "highlightedimages": [f"{P}/Box/Designs/Design{d}Highlight" for d in range(DESIGNS)]},
        {"type": "selectedbtnonoff", "selectedbtns": [corner_paths[n] for n in HIGHLIGHT_ORDER]},
        {"type": "stickerscustomization",
         "tailstickers": [f"{m}/Stickers/Tail" for m in models],
         "wingstickersleft": [f"{m}/Stickers/LeftWing" for m in models],
         "wingstickersright": [f"{m}/Stickers/RightWing" for m in models]},
    ]
    return switchable(panel("CustomizationPanel", [0, 0, 0, 0], [
        screen_title("CUSTOMIZE"),
        box,
        button("DoneButton", "DONE", (120, above_banner(90)), [show(P, False), show(GARAGE_PANEL)],
               size=(200, 90), anchor=(0, 0), color=GREEN),
    ], active=False, extra=components))


# ---- the login reward ----

def reward_step(n, coins):
    pos = ((n - 3) * 300, 40)
    return obj(f"Step{n}", [rect(pos, (260, 320))], [
        obj("Highlight", [rect((0, 0), (284, 344)), image(GOLD, cornerRadius=40, shadow=40,
                                                          shadowColor=[1, 0.75, 0.2, 0.45])], active=False),
        obj("Tile", [rect(stretch=True), styled([0.1, 0.13, 0.25, 1], radius=30, gradient=0.4, shadow=18,
                                                border=(1, 1, 1, 0.12))]),
        label("Day", f"DAY {n}", (0, 110), (240, 60), font=38, color=[0.75, 0.82, 0.95, 1]),
        icon("Coin", "Coin", (100 + 8 * n, 100 + 8 * n), (0, 10), [1, 0.8, 0.1, 1]),
        label("Amount", f"{coins:,}", (0, -95), (240, 70), font=52, color=[1, 0.9, 0.3, 1]),
    ])


def reward_panel():
    P = REWARD_PANEL
    # The claim: the coins burst and fly up, then the panel closes (ClaimDone at the clip's end).
    claim = obj("ClaimAnimation", [
        rect((0, -260), (200, 200)),
        {"type": "ClaimSessionReward"},
        {"type": "Animation", "clip": {"length": 0.9, "tracks": [
            {"path": "Burst", "property": "localScale",
             "keys": [{"t": 0, "v": [0.3, 0.3, 1]}, {"t": 0.35, "v": [1.6, 1.6, 1]}, {"t": 0.9, "v": [2.4, 2.4, 1]}]},
            {"path": "Burst", "property": "localPosition",
             "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.9, "v": [0, 360, 0]}]},
        ], "events": [{"t": 0.9, "target": f"{P}/ClaimAnimation", "component": "ClaimSessionReward",
                       "method": "ClaimDone"}]}},
    ], [
        obj("Burst", [rect((0, 0), (120, 120)), {"type": "VectorIcon", "icon": "Coin", "color": [1, 0.85, 0.2, 1],
                                                  "raycastTarget": False}], [
            label("Plus", "+", (0, 0), (120, 120), font=90, color=[0.35, 0.2, 0.0, 1]),
        ]),
    ], active=False)
    return panel("DailyRewardPanel", [0.02, 0.03, 0.08, 0.97], [
        obj("Title", [rect((0, 360), (1200, 110)), dict(text("LOGIN REWARD", 92, [1, 0.85, 0.2, 1]),
                                                         outlineColor=[0.3, 0.1, 0, 0.95],
                                                         glowColor=[1, 0.55, 0.1, 0.5])]),
        label("Subtitle", "a new reward every time you start the game", (0, 275), (1400, 50), font=34,
              color=[0.75, 0.82, 0.95, 1]),
        obj("Steps", [rect((0, 0), (1600, 400))], [reward_step(n, c) for n, c in enumerate(LADDER, 1)]),
        button("ClaimButton", "CLAIM", (0, -260), [call(REWARDS, "DailyRewardManager", "Claim")],
               size=(420, 120), color=GREEN, font=60),
        claim,
    ], active=False)


def rewards_root():
    return obj(REWARDS, [{
        "type": "DailyRewardManager", "DailyRewardPanel": REWARD_PANEL,
        "DailyRewardsImages": [f"{REWARD_PANEL}/Steps/Step{n}/Highlight" for n in range(1, len(LADDER) + 1)],
        "ClaimAnimation": f"{REWARD_PANEL}/ClaimAnimation",
    }])
