"""The gameplay canvas: the HUD, the on-screen driving controls, the pause and loading panels,
wired to the level controller, the car manager and the driving buttons."""
from ui import BANNER_STRIP, GAP, WHITE, above_banner, button, call, card, icon, image, label, obj, panel, rect, styled, text

CANVAS = "Canvas"
HUD_PATH = "Canvas/GamePlayPanel"
DRIVE_PATH = "Canvas/DrivingCanvas"
LM = "Managers"
EFFECTS = ["coin", "countdown_three", "countdown_two", "countdown_one", "countdown_go", "checkpoint", "whoosh",
           "level_clear", "hammer_slam", "crash", "button_click"]
DARK = [0.05, 0.07, 0.14, 0.9]
GREY = (0.25, 0.28, 0.35, 0.85)

# Bottom controls, laid out above the banner strip. Right thumb: brake beside the gas, handbrake
# above the brake, nitro above the gas with its gauge between; left thumb: the steering pair.
STEER = 200
STEER_Y = above_banner(STEER)
BRAKE = (170, 200)
BRAKE_X, BRAKE_Y = -360, above_banner(BRAKE[1])
PEDAL = (180, 240)
PEDAL_X, PEDAL_Y = -130, above_banner(PEDAL[1])
HANDBRAKE = (150, 130)
HANDBRAKE_Y = BRAKE_Y + BRAKE[1] // 2 + 30 + HANDBRAKE[1] // 2
NITRO = 150
NITRO_Y = PEDAL_Y + PEDAL[1] // 2 + 30 + NITRO // 2
# The speedometer dial stands over the steering pair, clear of the car in the middle.
SPEED_BOX = (230, 230)
SPEED_AT = (40, STEER_Y + STEER // 2 + 30)
HINTS_Y = BANNER_STRIP + GAP + 130  # the key hints' line, low over the car
JUMP_Y = HINTS_Y + 50  # the jump pair's 140 high row, over the hints


PLATE = [0.03, 0.05, 0.12, 0.72]
MAP = (300, 300)


def filled(color, amount=1.0, method="Horizontal", **style):
    return image(color, imageType="Filled", fillMethod=method, fillAmount=amount, **style)


def plate(radius=24):
    return styled(PLATE, radius=radius, shadow=12, border=(1, 1, 1, 0.15))


def nitro_gauge():
    """A tall pill that empties from the top as nitro burns, quarter marks and a flame on top."""
    ticks = [obj(f"Tick{i}", [rect((0, -120 + 60 * i), (28, 4)), image([1, 1, 1, 0.35], raycastTarget=False)])
             for i in (1, 2, 3)]
    return obj("NitroGauge", [rect((-245, NITRO_Y), (40, 240), (1, 0), (0.5, 0.5)), plate(20)], [
        obj("Fill", [rect((0, 0), (32, 232)), filled([0.25, 0.8, 1, 1], 1, "Vertical", cornerRadius=16, gradient=0.6)]),
        *ticks,
        icon("Icon", "Nitro", (56, 56), (0, 152), [0.45, 0.85, 1, 1]),
    ])


def speed_dial():
    """The speedometer: needle and lit arc over 0..240 km/h, the number in the middle."""
    return obj("SpeedBox", [rect(SPEED_AT, SPEED_BOX, (0, 0), (0, 0)),
                            {"type": "DialGauge", "color": [0.3, 0.85, 1, 1], "ticks": 13, "raycastTarget": False,
                             "faceColor": [0.03, 0.05, 0.12, 0.78]}], [
        obj("SpeedText", [rect((0, -38), (160, 70)), text("0", 56, WHITE)]),
        obj("Unit", [rect((0, -84), (120, 36)), text("km/h", 24, [0.75, 0.85, 1, 1])]),
    ])


def mini_map():
    """The track from above with the car's dot (HudInstruments fills it in)."""
    return obj("MiniMap", [rect((40, -150), MAP, (0, 1), (0, 1)), plate(30)], [
        obj("Track", [rect((0, 0), (MAP[0] - 24, MAP[1] - 24)),
                      {"type": "MiniMap", "color": [0.92, 0.94, 1, 0.95], "lineWidth": 7, "raycastTarget": False,
                       "casingColor": [0, 0, 0, 0.55], "markerColor": [1, 0.3, 0.2, 1]}]),
    ])


def hud():
    lm = lambda m, a=None: call(LM, "LevelManager", m, a)  # noqa: E731
    cm = lambda m, a=None: call(LM, "CarManager", m, a)  # noqa: E731
    instruments = {"type": "HudInstruments", "speedDial": f"{HUD_PATH}/SpeedBox", "miniMap": f"{HUD_PATH}/MiniMap/Track",
                   "maxSpeed": 240}
    return obj("GamePlayPanel", [rect(stretch=True), instruments], [
        obj("LevelBox", [rect((0, -50), (320, 80), (0.5, 1), (0.5, 1)), plate()], [
            obj("Caption", [rect((-60, 0), (180, 80)), text("LEVEL", 40)]),
            obj("LevelText", [rect((90, 0), (120, 80)), text("1", 48, [1, 0.9, 0.3, 1])]),
        ]),
        obj("CoinBox", [rect((-40, -40), (300, 80), (1, 1), (1, 1)), plate()], [
            icon("CoinIcon", "Coin", (56, 56), (40, 0), [1, 0.8, 0.1, 1], anchor=(0, 0.5)),
            obj("CoinsText", [rect((30, 0), (180, 80)), text("0", 44, [1, 0.9, 0.3, 1], "MiddleRight")]),
        ]),
        speed_dial(),
        mini_map(),
        obj("AirTime", [rect((0, -160), (700, 120), (0.5, 1), (0.5, 1))], [
            obj("AirTimeText", [rect((0, 25), (700, 60)), text("", 44, [0.6, 0.9, 1, 0])]),
            obj("AirTimeBonusText", [rect((0, -30), (700, 60)), text("", 40, [1, 0.85, 0.2, 0])]),
        ]),
        nitro_gauge(),
        button("PauseButton", "", (70, -60), [lm("Pause")], size=(100, 100), anchor=(0, 1), color=GREY, glyph="Pause"),
        button("ResetButton", "", (230, -60), [lm("ResetCar")], size=(180, 100), anchor=(0, 1), color=GREY,
               glyph="Reset"),
        button("SkipButton", "SKIP", (420, -60), [lm("SkipLevel")], size=(180, 100), anchor=(0, 1),
               color=(0.85, 0.45, 0.1, 1), font=34),
        obj("JumpControls", [rect((0, JUMP_Y), (600, 140), (0.5, 0))], [
            button("JumpForward", "JUMP >", (150, 0), [cm("JumpForward")], size=(260, 120),
                   color=(0.2, 0.7, 0.3, 1)),
            button("JumpBackward", "< JUMP", (-150, 0), [cm("JumpBackward")], size=(260, 120),
                   color=(0.2, 0.7, 0.3, 1)),
        ], active=False),
    ])


def pedal(name, caption, pos, size, color, font, on_press=(), on_release=(), children=(), glyph=None):
    """A hold-to-drive control: the button keeps its place (and its dark plate) while its face,
    the `Pedal` child, is pushed in by the level or the car manager when it is pressed. `glyph`
    draws an icon on the face in place of the caption."""
    back = [c * 0.45 for c in color[:3]] + [color[3]]
    radius = min(size) // 4
    face_kids = [obj("Label", [rect(stretch=True), dict(text("" if glyph else caption, font), raycastTarget=False)])]
    if glyph:
        face_kids.append(icon("Icon", glyph, (min(size) * 0.62, min(size) * 0.62)))
    face = obj("Pedal", [rect(stretch=True), styled(list(color), radius=radius, gradient=0.45, shadow=0,
                                                    raycastTarget=False)], face_kids)
    return obj(name, [rect(pos, size, (1, 0) if pos[0] < 0 else (0, 0)),
                      styled(back, radius=radius, gradient=0.2, shadow=14, border=(0, 0, 0, 0.35)),
                      {"type": "Button", "interactable": True, "onClick": [],
                       "onPress": list(on_press), "onRelease": list(on_release)}],
               [face] + list(children))


# What the hints beside the road say to a player on keys or on a controller.
KEY_HINTS = "W/Up gas   S/Down brake, reverse   A D steer   Space hand brake   Shift nitro   Esc pause   R reset"
PAD_HINTS = "RT gas   LT brake, reverse   stick steer   B hand brake   X nitro   Start pause   Y reset"
CONTROLS = ["Left", "Right", "Brake", "Gas", "Handbrake", "Nitro"]


def driving_canvas():
    lm = lambda m, a=None: call(LM, "LevelManager", m, a)  # noqa: E731
    cm = lambda m, a=None: call(LM, "CarManager", m, a)  # noqa: E731
    return obj("DrivingCanvas", [rect(stretch=True), {
        "type": "DrivingButtons",
        "gasButton": f"{DRIVE_PATH}/Gas", "brakeButton": f"{DRIVE_PATH}/Brake",
        "leftButton": f"{DRIVE_PATH}/Left", "rightButton": f"{DRIVE_PATH}/Right",
        "handbrakeButton": f"{DRIVE_PATH}/Handbrake", "nitroButton": f"{DRIVE_PATH}/Nitro"}, {
        "type": "DrivingControlsDisplay",
        "touchControls": [f"{DRIVE_PATH}/{c}" for c in CONTROLS],
        "keyHints": f"{DRIVE_PATH}/KeyHints", "keyHintText": f"{DRIVE_PATH}/KeyHints",
        "keyText": KEY_HINTS, "padText": PAD_HINTS}], [
        button("Left", "", (130, STEER_Y), [], size=(STEER, STEER), anchor=(0, 0), color=GREY, glyph="ArrowLeft"),
        button("Right", "", (370, STEER_Y), [], size=(STEER, STEER), anchor=(0, 0), color=GREY, glyph="ArrowRight"),
        # Held, the brake lights the brake lights, drags the car and lets it reverse once stopped.
        pedal("Brake", "BRAKE", (BRAKE_X, BRAKE_Y), BRAKE, (0.75, 0.15, 0.12, 0.9), 32,
              [cm("SetCanReverse", True), cm("SetBrakeLights", True)],
              [cm("SetCanReverse", False), cm("SetBrakeLights", False)]),
        pedal("Gas", "GAS", (PEDAL_X, PEDAL_Y), PEDAL, (0.15, 0.7, 0.25, 0.9), 40,
              [lm("RacePedal", True)], [lm("RacePedal", False)]),
        pedal("Handbrake", "HB", (BRAKE_X, HANDBRAKE_Y), HANDBRAKE, GREY, 34,
              [lm("HandBrakeEvent", True)], [lm("HandBrakeEvent", False)], glyph="HandBrake"),
        # Nitro burns while held and stops when let go.
        pedal("Nitro", "N2O", (PEDAL_X, NITRO_Y), (NITRO, NITRO), (0.1, 0.5, 0.95, 1), 40,
              [cm("Nitro", True)], [cm("Nitro", False)], glyph="Nitro", children=[
                  obj("NitroCircle", [rect(stretch=True), image([0.4, 0.9, 1, 0.6], "nitro_ring", raycastTarget=False)],
                      active=False)]),
        # For keys and controllers, in place of the controls (see DrivingControlsDisplay).
        obj("KeyHints", [rect((0, HINTS_Y), (1500, 40), (0.5, 0)),
                         dict(text(KEY_HINTS, 26, [1, 1, 1, 0.85]), raycastTarget=False)],
            active=False),
    ])


def pause_panel():
    lm = lambda m: call(LM, "LevelManager", m)  # noqa: E731
    return panel("PausePanel", DARK, [
        label("Title", "PAUSED", (0, 260), (900, 150), font=100, color=[1, 0.85, 0.2, 1]),
        button("ResumeButton", "RESUME", (0, 60), [lm("Resume")], size=(460, 120), color=(0.2, 0.75, 0.3, 1)),
        button("RestartButton", "RESTART", (0, -90), [lm("ReloadScene")], size=(460, 120)),
        button("HomeButton", "HOME", (0, -240), [lm("Home")], size=(460, 120), color=(0.3, 0.35, 0.5, 1)),
    ], active=False, card_size=(640, 760))


def loading_panel():
    return panel("LoadingPanel", [0.04, 0.06, 0.12, 1], [
        obj("Logo", [rect((0, 200), (300, 300)), {"type": "VectorArt", "file": "ui/logo.json", "raycastTarget": False}]),
        label("Title", "LOADING", (0, 0), (900, 120), font=80),
        obj("BarBack", [rect((0, -120), (900, 40)), styled([0.03, 0.04, 0.1, 0.9], radius=20, gradient=0, shadow=12)], [
            obj("LoadingBar", [rect(stretch=True), filled([1, 0.7, 0.1, 1], 0, cornerRadius=20, gradient=0.5)]),
        ]),
    ])


def canvas(scene):
    # Escape and R (Start and Y on a controller) press the pause or resume and the reset buttons.
    keys = {"type": "DrivingKeys",
            "pauseButtons": [f"{HUD_PATH}/PauseButton", "Canvas/PausePanel/ResumeButton"],
            "resetButtons": [f"{HUD_PATH}/ResetButton"]}
    return obj(CANVAS, [{"type": "Canvas", "referenceResolution": [1920, 1080]}, rect(stretch=True), keys], [
        hud(), driving_canvas(), pause_panel(), loading_panel(),
    ])


def wire(ctx):
    lm, cm = ctx.level_manager, ctx.car_manager
    lm.update({
        "canvas": CANVAS, "gamePlayPanel": HUD_PATH, "DrivingCanvas": DRIVE_PATH,
        "PausePanel": "Canvas/PausePanel", "LoadingPanel": "Canvas/LoadingPanel",
        "loadingBar": "Canvas/LoadingPanel/BarBack/LoadingBar",
        "CurrentLevelText": f"{HUD_PATH}/LevelBox/LevelText",
        "coinsCollectedText": f"{HUD_PATH}/CoinBox/CoinsText",
        "AirTimeText": f"{HUD_PATH}/AirTime/AirTimeText",
        "AirTimeBonusText": f"{HUD_PATH}/AirTime/AirTimeBonusText",
        "myskipbtn": f"{HUD_PATH}/SkipButton",
        "jumpControls": f"{HUD_PATH}/JumpControls",
        "racePedal": f"{DRIVE_PATH}/Gas/Pedal", "HandBrakeTransform": f"{DRIVE_PATH}/Handbrake/Pedal",
        "DrivingCamera": ctx.camera_path, "DrivingCameraComponent": ctx.camera_path,
        "mainCamera": ctx.camera_path, "AllAudioSource": "Audio/Sound",
    })
    cm.update({
        "currentSpeedText": f"{HUD_PATH}/SpeedBox/SpeedText",
        "NosFillImage": f"{HUD_PATH}/NitroGauge/Fill",
        "NitroCircle": f"{DRIVE_PATH}/Nitro/NitroCircle",
        "brakePedal": f"{DRIVE_PATH}/Brake/Pedal", "reversePadal": f"{DRIVE_PATH}/Brake/Pedal",
    })
