"""The menu's settings screen beyond the music and sound toggles: music and effects volume,
fullscreen, vsync, resolution scale, the ghost switch and the controls page (key and
controller bindings). All of it is kept in the settings file, not the profile; menu.py places
the music and sound switches at MUSIC_POS and SOUND_POS."""
from ui import button, call, label, obj, panel, rect, text

PANEL = "Canvas/SettingsPanel"
CONTROLS = f"{PANEL}/ControlsPanel"
CARD_SIZE = (1500, 820)
CARD_POS = (0, 30)  # clear of the bottom banner strip
TITLE_POS = (0, 370)
LEFT, RIGHT = -370, 370
ROWS = (215, 95, -25, -145)
SWITCH = (500, 100)
MUSIC_POS = (LEFT, ROWS[0])
SOUND_POS = (LEFT, ROWS[2])
CLOSE_POS = (250, -285)
ON = (0.2, 0.75, 0.3, 1)
OFF = (0.6, 0.2, 0.2, 1)
PLAIN = (0.3, 0.35, 0.5, 1)
STEP = (0.95, 0.55, 0.1, 1)
HEAD = [0.7, 0.8, 1, 1]

# The rows of the controls page: (action name in the bindings, caption).
ACTIONS = [("Gas", "GAS"), ("Brake", "BRAKE"), ("Left", "STEER LEFT"), ("Right", "STEER RIGHT"),
           ("Nitro", "NITRO"), ("Handbrake", "HANDBRAKE"), ("Pause", "PAUSE"), ("Reset", "RESET CAR")]


def toggle(prefix, caption, pos, component, method, size=SWITCH):
    """An ON / OFF pair: the panel's component shows the one the settings hold; pressing it
    flips the setting."""
    return [
        button(f"{prefix}OnSwitch", f"{caption}: ON", pos, [call(PANEL, component, method, 0)], size=size, color=ON),
        button(f"{prefix}OffSwitch", f"{caption}: OFF", pos, [call(PANEL, component, method, 1)], size=size,
               color=OFF, active=False),
    ]


def stepper(name, pos, method):
    """- and + around a label that says the value."""
    w, h = SWITCH
    return obj(name, [rect(pos, (w, h))], [
        button("Down", "-", (-(w - 90) / 2, 0), [call(PANEL, "SettingsScreen", method, -1)], size=(90, 90),
               color=STEP, font=60),
        obj("Value", [rect((0, 0), (w - 190, h)), text("", 32)]),
        button("Up", "+", ((w - 90) / 2, 0), [call(PANEL, "SettingsScreen", method, 1)], size=(90, 90),
               color=STEP, font=60),
    ])


def ghost_switch(pos=(RIGHT, ROWS[3])):
    """The GHOST: ON / OFF pair; the panel's GhostSwitch shows the one the settings hold."""
    return toggle("Ghost", "Ghost car", pos, "GhostSwitch", "SetGhost")


def settings_children():
    """Everything on the settings card but the title, the music and sound switches and Close."""
    return [
        label("SoundHeading", "SOUND", (LEFT, 300), (460, 50), font=32, color=HEAD),
        label("DisplayHeading", "DISPLAY", (RIGHT, 300), (460, 50), font=32, color=HEAD),
        stepper("MusicVolume", (LEFT, ROWS[1]), "StepMusicVolume"),
        stepper("EffectsVolume", (LEFT, ROWS[3]), "StepEffectsVolume"),
        *toggle("Fullscreen", "Fullscreen", (RIGHT, ROWS[0]), "SettingsScreen", "SetFullscreen"),
        *toggle("Vsync", "VSync", (RIGHT, ROWS[1]), "SettingsScreen", "SetVsync"),
        stepper("ResolutionScale", (RIGHT, ROWS[2]), "StepResolutionScale"),
        *ghost_switch(),
        button("ControlsButton", "CONTROLS", (-250, -285), [call(CONTROLS, "ActiveSwitch", "Show")], size=(420, 100),
               color=PLAIN, glyph="Gear"),
    ]


def controls_panel(color):
    """The controls page over the settings card: action, key cell, controller cell per row."""
    kids = [
        label("Title", "CONTROLS", (0, 390), (800, 80), font=56),
        obj("Hint", [rect((0, 328), (1300, 50)), text("", 30, [1, 0.85, 0.35, 1])]),
        label("ActionHeading", "ACTION", (-470, 270), (360, 44), font=28, color=HEAD),
        label("KeyHeading", "KEYBOARD", (0, 270), (440, 44), font=28, color=HEAD),
        label("ButtonHeading", "CONTROLLER", (470, 270), (440, 44), font=28, color=HEAD),
    ]
    for i, (name, caption) in enumerate(ACTIONS):
        y = 215 - i * 56
        kids += [
            label(f"{name}Action", caption, (-470, y), (360, 50), font=30, align="MiddleLeft"),
            button(f"{name}Key", "-", (0, y), [call(CONTROLS, "BindingsScreen", "CaptureKey", i)], size=(440, 48),
                   color=PLAIN, font=28),
            button(f"{name}Button", "-", (470, y), [call(CONTROLS, "BindingsScreen", "CaptureButton", i)],
                   size=(440, 48), color=PLAIN, font=28),
        ]
    kids += [
        button("ResetBindingsButton", "RESET DEFAULTS", (-250, -295), [call(CONTROLS, "BindingsScreen", "ResetBindings")],
               size=(420, 100), color=OFF),
        button("BackButton", "BACK", (250, -295), [call(CONTROLS, "ActiveSwitch", "Hide")], size=(420, 100),
               color=PLAIN),
    ]
    screen = {"type": "BindingsScreen",
              "keyTexts": [f"{CONTROLS}/{n}Key/Label" for n, _ in ACTIONS],
              "buttonTexts": [f"{CONTROLS}/{n}Button/Label" for n, _ in ACTIONS],
              "hint": f"{CONTROLS}/Hint"}
    return panel("ControlsPanel", color, kids, active=False, extra=[{"type": "ActiveSwitch"}, screen],
                 card_size=CARD_SIZE, card_pos=CARD_POS)


def components():
    """The panel's components: the ghost switch and the volume, display and resolution controls."""
    return [
        {"type": "GhostSwitch", "onSwitch": f"{PANEL}/GhostOnSwitch", "offSwitch": f"{PANEL}/GhostOffSwitch"},
        {"type": "SettingsScreen",
         "musicVolumeText": f"{PANEL}/MusicVolume/Value", "effectsVolumeText": f"{PANEL}/EffectsVolume/Value",
         "resolutionScaleText": f"{PANEL}/ResolutionScale/Value",
         "fullscreenOnSwitch": f"{PANEL}/FullscreenOnSwitch", "fullscreenOffSwitch": f"{PANEL}/FullscreenOffSwitch",
         "vsyncOnSwitch": f"{PANEL}/VsyncOnSwitch", "vsyncOffSwitch": f"{PANEL}/VsyncOffSwitch"},
    ]
