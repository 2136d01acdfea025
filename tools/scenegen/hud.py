"""The gameplay canvas: the HUD, the on-screen driving controls, the pause and loading panels,
wired to the level controller, the car manager and the driving buttons."""
from ui import BANNER_STRIP, GAP, WHITE, above_banner, button, call, image, label, obj, panel, rect, text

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
SPEED_BOX = (260, 90)
JUMP_Y = BANNER_STRIP + GAP + SPEED_BOX[1] + GAP + 70  # the jump pair's 140 high row, over the speed box


def filled(color, amount=1.0, method="Horizontal"):
    return image(color, imageType="Filled", fillMethod=method, fillAmount=amount)


def hud():
    lm = lambda m, a=None: call(LM, "LevelManager", m, a)  # noqa: E731
    cm = lambda m, a=None: call(LM, "CarManager", m, a)  # noqa: E731
    return obj("GamePlayPanel", [rect(stretch=True)], [
        obj("LevelBox", [rect((0, -50), (320, 80), (0.5, 1), (0.5, 1)), image([0, 0, 0, 0.45])], [
            obj("Caption", [rect((-60, 0), (180, 80)), text("LEVEL", 40)]),
            obj("LevelText", [rect((90, 0), (120, 80)), text("1", 48, [1, 0.9, 0.3, 1])]),
        ]),
        obj("CoinBox", [rect((-40, -40), (300, 80), (1, 1), (1, 1)), image([0, 0, 0, 0.45])], [
            obj("CoinIcon", [rect((40, 0), (56, 56), (0, 0.5)), image([1, 0.8, 0.1, 1], "coin")]),
            obj("CoinsText", [rect((30, 0), (180, 80)), text("0", 44, [1, 0.9, 0.3, 1], "MiddleRight")]),
        ]),
        obj("SpeedBox", [rect((0, BANNER_STRIP + GAP), SPEED_BOX, (0.5, 0), (0.5, 0)), image([0, 0, 0, 0.45])], [
            obj("SpeedText", [rect((-30, 0), (160, 90)), text("0", 56, WHITE, "MiddleRight")]),
            obj("Unit", [rect((80, -10), (90, 50)), text("km/h", 26)]),
        ]),
        obj("AirTime", [rect((0, -160), (700, 120), (0.5, 1), (0.5, 1))], [
            obj("AirTimeText", [rect((0, 25), (700, 60)), text("", 44, [0.6, 0.9, 1, 0])]),
            obj("AirTimeBonusText", [rect((0, -30), (700, 60)), text("", 40, [1, 0.85, 0.2, 0])]),
        ]),
        obj("NitroGauge", [rect((-245, NITRO_Y), (40, 240), (1, 0), (0.5, 0.5)), image([0, 0, 0, 0.5])], [
            obj("Fill", [rect(stretch=True), filled([0.2, 0.75, 1, 1], 1, "Vertical")]),
        ]),
        button("PauseButton", "II", (70, -60), [lm("Pause")], size=(100, 100), anchor=(0, 1), color=GREY, font=48),
        button("ResetButton", "RESET", (230, -60), [lm("ResetCar")], size=(180, 100), anchor=(0, 1), color=GREY,
               font=34),
        button("SkipButton", "SKIP", (420, -60), [lm("SkipLevel")], size=(180, 100), anchor=(0, 1),
               color=(0.85, 0.45, 0.1, 1), font=34),
        obj("JumpControls", [rect((0, JUMP_Y), (600, 140), (0.5, 0))], [
            button("JumpForward", "JUMP >", (150, 0), [cm("JumpForward")], size=(260, 120),
                   color=(0.2, 0.7, 0.3, 1)),
            button("JumpBackward", "< JUMP", (-150, 0), [cm("JumpBackward")], size=(260, 120),
                   color=(0.2, 0.7, 0.3, 1)),
        ], active=False),
    ])


def pedal(name, caption, pos, size, color, font, on_press=(), on_release=(), children=()):
    """A hold-to-drive control: the button keeps its place (and its dark plate) while its face,
    the `Pedal` child, is pushed in by the level or the car manager when it is pressed."""
    plate = [c * 0.45 for c in color[:3]] + [color[3]]
    face = obj("Pedal", [rect(stretch=True), image(list(color), raycastTarget=False)],
               [obj("Label", [rect(stretch=True), dict(text(caption, font), raycastTarget=False)])])
    return obj(name, [rect(pos, size, (1, 0) if pos[0] < 0 else (0, 0)), image(plate),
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
        button("Left", "<", (130, STEER_Y), [], size=(STEER, STEER), anchor=(0, 0), color=GREY, font=90),
        button("Right", ">", (370, STEER_Y), [], size=(STEER, STEER), anchor=(0, 0), color=GREY, font=90),
        # Held, the brake lights the brake lights, drags the car and lets it reverse once stopped.
        pedal("Brake", "BRAKE", (BRAKE_X, BRAKE_Y), BRAKE, (0.75, 0.15, 0.12, 0.9), 32,
              [cm("SetCanReverse", True), cm("SetBrakeLights", True)],
              [cm("SetCanReverse", False), cm("SetBrakeLights", False)]),
        pedal("Gas", "GAS", (PEDAL_X, PEDAL_Y), PEDAL, (0.15, 0.7, 0.25, 0.9), 40,
              [lm("RacePedal", True)], [lm("RacePedal", False)]),
        pedal("Handbrake", "HB", (BRAKE_X, HANDBRAKE_Y), HANDBRAKE, GREY, 34,
              [lm("HandBrakeEvent", True)], [lm("HandBrakeEvent", False)]),
        # Nitro burns while held and stops when let go.
        pedal("Nitro", "N2O", (PEDAL_X, NITRO_Y), (NITRO, NITRO), (0.1, 0.5, 0.95, 1), 40,
              [cm("Nitro", True)], [cm("Nitro", False)], children=[
                  obj("NitroCircle", [rect(stretch=True), image([0.4, 0.9, 1, 0.6], "nitro_ring", raycastTarget=False)],
                      active=False)]),
        # For keys and controllers, in place of the controls (see DrivingControlsDisplay).
        # Centred over the speed readout, clear of it.
        obj("KeyHints", [rect((0, BANNER_STRIP + GAP + SPEED_BOX[1] + GAP + 20), (1500, 40), (0.5, 0)),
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
    ], active=False)


def loading_panel():
    return panel("LoadingPanel", [0.04, 0.06, 0.12, 1], [
        label("Title", "LOADING", (0, 80), (900, 120), font=80),
        obj("BarBack", [rect((0, -60), (900, 40)), image([0.15, 0.15, 0.2, 1])], [
            obj("LoadingBar", [rect(stretch=True), filled([1, 0.7, 0.1, 1], 0)]),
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
