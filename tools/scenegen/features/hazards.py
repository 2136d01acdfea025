"""Hazards, moving props and weather on the test levels.

Every hazard is a template of its own (assets/templates/hazards/<Name>.json, written by
tools/scenegen/hazard_templates.py); the level layouts (assets/levels/) place them by name and
distance along the road ("hazard" items), and the game's track builder includes them there.
The scenes get the sky manager with three skies (clear day, storm, dusk), a rain effect that
follows the camera with its overlay and light flicker, the lightning overlay, and the free stunt
world's rain and lasting lightning. A level's own weather is its layout's "weather" (a sky
that wins over its theme's, the rain and lightning timetables, the late storm), put under the
level root by the game's track builder: level 2 has the storm sky, the rain timetable and its
lightning, level 3 the late storm.

Level 2 is the ride: from its start a car meets a hammer gate, the bridge ride on the rolling
ball and a tilting piece, under the storm sky with the rain timetable and lightning. Level 1
shows the props: a hammer gate, a block swinging and a beam rocking overhead, tilting and sliding
pieces, a barrier switched away, scrolling arrows, a cloud bank, the car turner and, beside the
road, a windmill, a television, a rising ship and a plane looping overhead.
"""

from track import node
from ui import obj, rect

TEMPLATE_DIR = "../templates/hazards"  # from the scene files' folder
SKIES = ["SkyDay", "SkyStorm", "SkySunset"]
WEATHER = "Weather"
RAIN = f"{WEATHER}/Rain"
FLICKER = f"{WEATHER}/Flicker"
STORM = f"{WEATHER}/Storm"
FREE_RAIN = f"{WEATHER}/FreeRain"


def rain(name, active):
    """Streaks falling round the camera: thousands of drops in a 22 m circle."""
    return node(name, [{
        "type": "ParticleSystem", "style": "Rain", "followCamera": True, "followHeight": 11, "playOnAwake": True,
        "looping": True, "duration": 5, "emissionRate": 4200, "maxParticles": 3200, "startLifetime": 0.7,
        "startSpeed": 24, "startSize": 0.035, "endSizeScale": 1, "shapeRadius": 22, "coneAngle": 4,
        "streakSeconds": 0.045, "randomSeed": 77}], active=active)


def flicker():
    """The light flicker while it rains: the scene brightens and dims at odd moments."""
    keys = [(0, True), (0.08, False), (0.9, True), (0.95, False), (1.05, True), (1.12, False), (2.6, False)]
    return node("Flicker", [{"type": "Animation", "playAutomatically": True, "enabled": False, "clip": {
        "name": "Flicker", "length": 2.6, "loop": True,
        "tracks": [{"path": "Glow", "property": "active", "keys": [{"t": t, "v": v} for t, v in keys]}]}}],
        [node("Glow", [{"type": "SceneFlash", "intensity": 0.25, "decay": 0}], active=False)])


def rain_overlay():
    """Water on the screen glass: drops gathered in the four corners, the view through the middle
    clear (and the software rasteriser spared a full-screen blend)."""
    corners = [obj(f"Drops{i}", [rect((0, 0), (560, 380), anchor, anchor),
                                 {"type": "Image", "sprite": "rainoverlay", "color": [1, 1, 1, 0.7], "raycastTarget": False}])
               for i, anchor in enumerate(((0, 0), (1, 0), (0, 1), (1, 1)))]
    return obj("RainOverlay", [rect(stretch=True)], corners, active=False)


def thunder_ui():
    """The lightning overlay: while it is on, the screen and the scene flash white now and then."""
    keys = [(0, False), (0.4, True), (0.5, False), (0.62, True), (0.7, False), (3.2, True), (3.28, False), (5, False)]
    flash = obj("Flash", [rect(stretch=True), {"type": "Image", "color": [0.92, 0.95, 1, 0.55], "raycastTarget": False},
                          {"type": "SceneFlash", "intensity": 0.6, "decay": 5}], active=False)
    return obj("ThunderUi", [rect(stretch=True), {"type": "Animation", "playAutomatically": True, "clip": {
        "name": "Lightning", "length": 5, "loop": True,
        "tracks": [{"path": "Flash", "property": "active", "keys": [{"t": t, "v": v} for t, v in keys]}]}}],
        [flash], active=False)


def scene(ctx):
    env = ctx.find("Environment")
    env["components"].append({"type": "EnviormentManager", "SkyBoxMaterial": SKIES})
    weather = [rain("Rain", False), flicker()]
    if ctx.scene == "freestunt":
        weather.append(node("FreeRain", [], [rain("Streaks", True)], active=False))
    else:
        # The late storm of level 3: lightning over the road, off until the storm comes.
        weather.append(node("Storm", [], [{"include": f"{TEMPLATE_DIR}/LightningStorm.json"}], position=[0, 0, 200],
                            active=False))
    ctx.add(node(WEATHER, [], weather))
    ctx.add_ui(rain_overlay())
    ctx.add_ui(thunder_ui())
    # The bridge ride hands the car to a follow component on it; every car carries one, off.
    for path in ctx.car_paths:
        ctx.find(path)["components"].append({"type": "FollowTarget", "enabled": False, "offset": [0, -1, 0]})
    if ctx.scene == "freestunt":
        ctx.add(node("FreeWeather", [{"type": "thunderonofffreemode", "thunderui": f"{ctx.canvas_path}/ThunderUi",
                                      "rain3all": FREE_RAIN}]))
