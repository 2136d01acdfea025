"""Writes assets/scenes/menu.json, the main menu (build index 1)."""
import json
import os

import cars
import garage_menu
import levels
import settings_menu
from track import node
from ui import WHITE, above_banner, button, call, icon, image, label, obj, panel, rect, styled, text, transition

MM = "Canvas"  # MainManager lives on the canvas root
DARK = [0.06, 0.08, 0.16, 0.94]
EFFECTS = ["coin", "countdown_three", "countdown_two", "countdown_one", "countdown_go", "checkpoint", "whoosh",
           "level_clear", "hammer_slam", "crash", "button_click"]
JUKEBOX = ["sunny_drive", "night_circuit", "stunt_funk", "coastal_cruise", "turbo_rush", "desert_jump",
           "sky_ramps", "garage_groove"]


SHOWROOM = "MenuShowroom"
SHOWROOM_CAR = "Comet"  # the supercar turns on the menu's stage
CAMERA_AT = [0.0, 1.9, -10.5]
LOOK_AT = [-4.6, 1.5, 0.0]  # left of the car, so the car stands right of the menu's buttons


def showroom():
    """The 3D stage behind the main menu: a car on a turning platform under the day sky. The
    garage has its own stage; its buttons hide this one while it is open."""
    car = next(c for c in cars.CARS if c["name"] == SHOWROOM_CAR)
    model = cars.garage_model(car)
    model.pop("active", None)
    model["transform"] = {"position": [0, 0.05, 0]}
    return garage_menu.switchable(node(SHOWROOM, [], [
        node("Camera", [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 400}],
             position=CAMERA_AT, rotation=garage_menu.aim(CAMERA_AT, LOOK_AT)),
        node("Environment", [{"type": "RenderEnvironment", "skybox": "SkySunset", "ambientLight": [0.5, 0.47, 0.5]}], [
            node("Sun", [{"type": "Light", "color": [1, 0.9, 0.78, 1], "intensity": 1.15, "shadows": True}],
                 rotation=[35, -40, 0]),
        ]),
        node("Floor", [{"type": "MeshRenderer", "mesh": "Plane", "material": "Grass"}], scale=[80, 1, 80]),
        node("Ring", [{"type": "MeshRenderer", "mesh": "Cylinder",
                       "material": {"color": [0.95, 0.55, 0.1, 1], "glossiness": 0.6}}],
             position=[0, 0.03, 0], scale=[6.8, 0.03, 6.8]),
        node("Turntable", [{"type": "Turntable", "degreesPerSecond": 20}], [
            node("Platform", [{"type": "MeshRenderer", "mesh": "Cylinder",
                               "material": {"color": [0.16, 0.17, 0.2, 1], "glossiness": 0.85}}],
                 position=[0, 0.1, 0], scale=[6.2, 0.1, 6.2]),
            node("Car", children=[model], position=[0, 0.15, 0]),
        ], rotation=[0, 140, 0]),
    ]))


def grid(name, count, method, active=True, per_row=5):
    buttons = []
    for n in range(1, count + 1):
        row, col = divmod(n - 1, per_row)
        pos = ((col - (per_row - 1) / 2) * 190, 180 - row * 180)
        # The lock's own empty button takes the press, so a locked level can't be picked.
        lock = obj("Lock", [rect(stretch=True), styled([0.06, 0.07, 0.12, 1], radius=28, gradient=0.3, shadow=0,
                                                       border=(1, 1, 1, 0.1)), {"type": "Button"},
                            {"type": "Text", "text": "", "fontSize": 24, "color": [1, 1, 1, 0.8],
                             "alignment": "LowerCenter"}],
                   [icon("Padlock", "Lock", (80, 80), (0, 12), [0.85, 0.87, 0.95, 0.95])])
        # Filled with the level's best time once the player has one.
        best = obj("BestTime", [rect((0, -52), (150, 40)), dict(text("", 26, [1, 0.9, 0.45, 1]), raycastTarget=False)])
        buttons.append(button(f"Level{n}", str(n), pos, [call(MM, "MainManager", method, n)], size=(160, 160),
                              color=(0.2, 0.6, 0.95, 1), font=64, children=[best, lock]))
    # Three rows between the mode buttons and the DRIVE! button, which stands on the banner strip.
    return obj(name, [rect((0, 20), (1000, 560)), {"type": "ActiveSwitch"}], buttons, active)


def lock_paths(grid_name, count):
    return [f"Canvas/LevelsPanel/{grid_name}/Level{n}/Lock" for n in range(1, count + 1)]


def switch_pair(prefix, pos, method, glyph, size=(400, 100)):
    """On/off graphics of a toggle; pressing the shown one flips it."""
    off = button(f"{prefix}OffSwitch", f"{prefix}: OFF", pos, [call("Audio", "SoundManager", method, 1)],
                 size=size, color=(0.6, 0.2, 0.2, 1), active=False, glyph=glyph)
    off["children"][0]["components"][1]["crossed"] = True  # its Icon, struck through
    return [
        button(f"{prefix}OnSwitch", f"{prefix}: ON", pos, [call("Audio", "SoundManager", method, 0)],
               size=size, color=(0.2, 0.75, 0.3, 1), glyph=glyph),
        off,
    ]


def build():
    main_panel = panel("MainPanel", [0, 0, 0, 0], [
        obj("Title", [rect((0, 300), (1400, 200)), dict(text("STUNT TRACKS", 130, [1, 0.85, 0.2, 1]),
                                                         outlineColor=[0.3, 0.08, 0.02, 0.95],
                                                         glowColor=[1, 0.5, 0.1, 0.5])]),
        label("Subtitle", "ramps - hammers - loops", (0, 190), (1000, 60), font=38, color=[0.85, 0.92, 1, 1]),
        obj("CoinBox", [rect((-40, -40), (360, 90), (1, 1), (1, 1)),
                        styled([0.03, 0.05, 0.12, 0.75], radius=26, shadow=14, border=(1, 1, 1, 0.15))], [
            icon("CoinIcon", "Coin", (60, 60), (45, 0), [1, 0.8, 0.1, 1], anchor=(0, 0.5)),
            obj("CoinsText", [rect((30, 0), (220, 80)), text("0", 48, [1, 0.9, 0.3, 1], "MiddleRight")]),
        ]),
        button("PlayButton", "PLAY", (0, 20),
               [call(MM, "MainManager", "ShowMainPanel", False), call(MM, "MainManager", "ShowLevelsPanel", True)],
               size=(480, 140), font=64),
        button("SettingsButton", "SETTINGS", (-260, -160), [call(MM, "MainManager", "ShowSettingsPanel", True)],
               color=(0.3, 0.35, 0.5, 1), glyph="Gear"),
        button("QuitButton", "QUIT", (260, -160), [call(MM, "MainManager", "ShowQuitPanel", True)],
               color=(0.3, 0.35, 0.5, 1)),
        garage_menu.open_garage_button((0, -300)),
        # The swipe-steered spline race is its own scene, outside the mode routing.
        button("SplineRaceButton", "SWIPE RACE", (-440, -300), [call("Canvas/MainPanel/SplineRaceButton", "SplineRaceEntry", "Open")],
               color=(0.55, 0.25, 0.85, 1), extra=[{"type": "SplineRaceEntry"}]),
        button("JukeboxButton", "", (80, above_banner(120)), [call("Canvas/MainPanel/JukeboxButton", "changemusic", "ChangeMusic")],
               size=(120, 120), anchor=(0, 0), color=(0.15, 0.15, 0.25, 1),
               extra=[{"type": "changemusic", "_audioSource": "Audio/Music/Jukebox",
                       "AllMusicCLips": [f"audio/music/{t}.wav" for t in JUKEBOX],
                       "MusicImage": "Canvas/MainPanel/JukeboxButton/Icon/MusicOn"}],
               children=[obj("Icon", [rect(stretch=True)], [
                   # The jukebox tints MusicOn's image; the note is drawn over it.
                   obj("MusicOn", [rect(stretch=True), image([1, 1, 1, 0], cornerRadius=28, gradient=0.4,
                                                             raycastTarget=False)],
                       [icon("Note", "Music", (80, 80))]),
                   obj("MusicOff", [rect(stretch=True), image([1, 1, 1, 0], cornerRadius=28, raycastTarget=False)],
                       [icon("Note", "Music", (80, 80), color=[0.6, 0.6, 0.65, 1], crossed=True)], active=False)])]),
    ])

    mode_buttons = obj("ModeButtons", [rect((0, 400), (1600, 120)), {"type": "valuesetted"}], [
        button("LevelsMode", "LEVELS", (-570, 0), [
            call("Canvas/LevelsPanel/ModeButtons", "valuesetted", "normalLevelson"),
            call("Canvas/LevelsPanel/NormalLevels", "ActiveSwitch", "Show"),
            call("Canvas/LevelsPanel/DifficultLevels", "ActiveSwitch", "Hide"),
            call("Canvas/LevelsPanel/RaceLevels", "ActiveSwitch", "Hide")]),
        button("DifficultMode", "DIFFICULT", (-190, 0), [
            call("Canvas/LevelsPanel/ModeButtons", "valuesetted", "difficultLevelson"),
            call(MM, "MainManager", "ShowDifficultyWarningPanel", True),
            call("Canvas/LevelsPanel/NormalLevels", "ActiveSwitch", "Hide"),
            call("Canvas/LevelsPanel/DifficultLevels", "ActiveSwitch", "Show"),
            call("Canvas/LevelsPanel/RaceLevels", "ActiveSwitch", "Hide")], color=(0.85, 0.25, 0.2, 1)),
        button("RaceMode", "RACE", (190, 0), [
            call("Canvas/LevelsPanel/ModeButtons", "valuesetted", "MultiplayerModeLevelson"),
            call("Canvas/LevelsPanel/NormalLevels", "ActiveSwitch", "Hide"),
            call("Canvas/LevelsPanel/DifficultLevels", "ActiveSwitch", "Hide"),
            call("Canvas/LevelsPanel/RaceLevels", "ActiveSwitch", "Show")], color=(0.55, 0.3, 0.85, 1)),
        button("FreeRide", "FREE RIDE", (570, 0), [
            call("Canvas/LevelsPanel/ModeButtons", "valuesetted", "FreeModeLevelson"),
            call(MM, "MainManager", "OpenFreeStuntModeLevel", 1),
            call(MM, "MainManager", "LoadGameplay")], color=(0.2, 0.7, 0.4, 1), interactable=False),
    ])

    levels_panel = panel("LevelsPanel", DARK, [
        label("Title", "CHOOSE A LEVEL", (0, 480), (1000, 80), font=56),
        mode_buttons,
        # One button per layout file of the mode (tools/scenegen/levels.py).
        grid("NormalLevels", levels.count("levels"), "OpenLevel"),
        grid("DifficultLevels", levels.count("difficult"), "OpenDifficultLevel", active=False),
        grid("RaceLevels", levels.count("race"), "OpenMultiplayerLevel", active=False),
        button("LoadButton", "DRIVE!", (0, above_banner(120)), [call(MM, "MainManager", "LoadGameplay")],
               size=(420, 120), anchor=(0.5, 0),
               color=(0.2, 0.75, 0.3, 1), font=56),
        button("BackButton", "BACK", (120, above_banner(90)), [call(MM, "MainManager", "ShowLevelsPanel", False),
                                                 call(MM, "MainManager", "ShowMainPanel", True)],
               size=(200, 90), anchor=(0, 0), color=(0.3, 0.35, 0.5, 1)),
    ], active=False, extra=[{"type": "modessaving", "normalmodelevels": "Canvas/LevelsPanel/NormalLevels",
                             "difficultmodelevels": "Canvas/LevelsPanel/DifficultLevels"},
                            {"type": "LevelGridHighlight",
                             "grids": [f"Canvas/LevelsPanel/{g}" for g in ("NormalLevels", "DifficultLevels", "RaceLevels")],
                             "tabs": [f"Canvas/LevelsPanel/ModeButtons/{t}" for t in ("LevelsMode", "DifficultMode", "RaceMode")],
                             "modes": [1, 2, 3]}],
       card_size=(1040, 560), card_pos=(0, 20))

    quit_panel = panel("QuitPanel", DARK, card_size=(1100, 480), children=[
        label("Question", "Leave the tracks?", (0, 120), (1000, 100), font=64),
        button("YesButton", "YES", (-220, -80), [call(MM, "MainManager", "ExitGame")], color=(0.85, 0.25, 0.2, 1)),
        button("NoButton", "NO", (220, -80), [call(MM, "MainManager", "ShowQuitPanel", False)],
               color=(0.2, 0.75, 0.3, 1)),
    ], active=False)

    settings_panel = panel("SettingsPanel", DARK, card_size=settings_menu.CARD_SIZE, card_pos=settings_menu.CARD_POS, children=[
        label("Title", "SETTINGS", settings_menu.TITLE_POS, (800, 100), font=64),
        *switch_pair("Music", settings_menu.MUSIC_POS, "SetMusic", "Music", settings_menu.SWITCH),
        *switch_pair("Sound", settings_menu.SOUND_POS, "SetSound", "Sound", settings_menu.SWITCH),
        *settings_menu.settings_children(),
        button("CloseButton", "CLOSE", settings_menu.CLOSE_POS, [call(MM, "MainManager", "ShowSettingsPanel", False)],
               size=(420, 100), color=(0.3, 0.35, 0.5, 1)),
        settings_menu.controls_panel(DARK),
    ], active=False, extra=settings_menu.components())

    warning_panel = panel("DifficultyWarningPanel", [0.2, 0.05, 0.05, 0.8], card_size=(1500, 560), children=[
        label("Warning", "Difficult levels: fewer roads, more air.\nSix respawns before a revive.", (0, 80),
              (1400, 220), font=48),
        button("OkButton", "GOT IT", (0, -160), [call(MM, "MainManager", "ShowDifficultyWarningPanel", False)]),
    ], active=False)

    loading_panel = panel("LoadingPanel", [0.04, 0.06, 0.14, 1], [
        obj("Logo", [rect((0, 260), (320, 320)), {"type": "VectorArt", "file": "ui/logo.json", "raycastTarget": False}]),
        label("Loading", "LOADING...", (0, 40), (800, 100), font=64),
        obj("LoadingBarBack", [rect((0, -80), (1200, 50)), styled([0.03, 0.04, 0.1, 0.9], radius=25, gradient=0,
                                                                  shadow=14)]),
        obj("LoadingBar", [rect((0, -80), (1188, 38)),
                           image([1, 0.7, 0.1, 1], imageType="Filled", fillMethod="Horizontal", fillAmount=0,
                                 cornerRadius=19, gradient=0.5)]),
    ], active=False)

    garage_panel = garage_menu.garage_panel()

    manager = {
        "type": "MainManager",
        "coinsText": "Canvas/MainPanel/CoinBox/CoinsText",
        "coinsTextGarage": "Canvas/GaragePanel/CoinsText",
        "MainPanel": "Canvas/MainPanel", "LevelsPanel": "Canvas/LevelsPanel", "QuitPanel": "Canvas/QuitPanel",
        "SettingsPanel": "Canvas/SettingsPanel", "DifficultyWarningPanel": "Canvas/DifficultyWarningPanel",
        "LoadingPanel": "Canvas/LoadingPanel", "LoadingBar": "Canvas/LoadingPanel/LoadingBar",
        "LevelLocks": lock_paths("NormalLevels", levels.count("levels")),
        "DifficultLevelLocks": lock_paths("DifficultLevels", levels.count("difficult")),
        "MultiplayerLevelLocks": lock_paths("RaceLevels", levels.count("race")),
        "music1": "Audio/Music/Jukebox",
        "music1btnon": "Canvas/MainPanel/JukeboxButton/Icon/MusicOn",
        "music1btnoff": "Canvas/MainPanel/JukeboxButton/Icon/MusicOff",
        "FreeRide": "Canvas/LevelsPanel/ModeButtons/FreeRide",
    }
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080]}, rect(stretch=True), manager], [
        # A light shade over the showroom, darker at the foot, so the menu reads over the 3D view.
        garage_menu.switchable(obj("Background", [rect(stretch=True),
                                                  image([0.05, 0.08, 0.2, 0.3], gradient=1, raycastTarget=False)])),
        main_panel, levels_panel, quit_panel, settings_panel, warning_panel, garage_panel,
        garage_menu.customization_panel(), garage_menu.reward_panel(), loading_panel,
    ])

    audio = obj("Audio", [{
        "type": "SoundManager", "music": "Audio/Music", "sound": "Audio/Sound",
        "mainAudioSource": "Audio/Sound/Effects",
        "audioClips": [f"audio/{e}.wav" for e in EFFECTS],
        "soundOffSwitch": "Canvas/SettingsPanel/SoundOffSwitch", "soundOnSwitch": "Canvas/SettingsPanel/SoundOnSwitch",
        "musicOffSwitch": "Canvas/SettingsPanel/MusicOffSwitch", "musicOnSwitch": "Canvas/SettingsPanel/MusicOnSwitch",
    }], [
        # Plays on waking, so Music off then on starts the jukebox's track again.
        obj("Music", children=[obj("Jukebox", [{"type": "AudioSource", "playOnAwake": True, "loop": True,
                                                "volume": 0.6}])]),
        obj("Sound", children=[obj("Effects", [{"type": "AudioSource", "playOnAwake": False}])]),
    ])

    # After half a minute without input the menu shows a level played by the bot.
    attract = obj("AttractMode", [{"type": "AttractMode"}])
    return {"name": "menu", "objects": [audio, canvas, showroom(), garage_menu.garage_root(), garage_menu.rewards_root(),
                                        attract]}


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "scenes", "menu.json")
    with open(out, "w") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))
