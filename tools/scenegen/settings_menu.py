"""The menu's settings screen beyond the music and sound toggles: the ghost switch (the best
run's see-through car on a replayed level), kept in the settings file, not the profile."""
from ui import button, call

PANEL = "Canvas/SettingsPanel"


def ghost_switch(pos=(0, -160)):
    """The GHOST: ON / OFF pair under the sound toggle; the panel's GhostSwitch shows the one the
    settings hold."""
    size = (360, 90)
    return [
        button("GhostOnSwitch", "GHOST: ON", pos, [call(PANEL, "GhostSwitch", "SetGhost", 0)], size=size,
               color=(0.2, 0.75, 0.3, 1)),
        button("GhostOffSwitch", "GHOST: OFF", pos, [call(PANEL, "GhostSwitch", "SetGhost", 1)], size=size,
               color=(0.6, 0.2, 0.2, 1), active=False),
    ]


def ghost_switch_component():
    return {"type": "GhostSwitch", "onSwitch": f"{PANEL}/GhostOnSwitch", "offSwitch": f"{PANEL}/GhostOffSwitch"}
