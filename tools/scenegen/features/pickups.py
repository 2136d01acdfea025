"""What the pickups need from the scene: each car's pickup reactions, the HUD flashes (+1, +10,
+5) and the free ride's steady gauge refill. The coins, bundles, refills, speed cameras, balls,
goals and lakes themselves are placed by the level layouts (assets/levels/) and built by the
game's TrackBuilder with the road.

Each car carries its pickup reactions (coinsanimation), a coin sparkle the car manager hands to
the level controller, and the refill whoosh. The refill effect is a template from
assets/templates/pickups.json, pulled in first so the cars' references to it resolve.
"""
from track import node
from ui import obj, rect, text

TEMPLATES = "../templates/pickups.json"  # from the scene files' folder
NOS_EFFECT = "@NosBurst"
GOLD = [1, 0.85, 0.15, 1]
# The free ride's gauge refills by this much each frame (about 8 s from empty at 60 frames a second).
FREE_RIDE_FILL_PER_FRAME = 0.002


def hud_path(ctx, name):
    return f"{ctx.hud_path}/{name}"


def scene(ctx):
    # Templates must be read before the cars that name one: include them ahead of everything.
    ctx.objects.insert(0, {"include": TEMPLATES})
    hud = ctx.find(ctx.hud_path).setdefault("children", [])
    # Beside the coin counter (top right): "+1" per coin, "+10" per bundle, "+5" per goal.
    for name, caption, y in (("CoinFlash", "+1", -130), ("PlusTen", "+10", -200), ("PlusFive", "+5", -270)):
        hud.append(obj(name, [rect((-120, y), (220, 70), (1, 1), (1, 1)), text(caption, 56, GOLD, "MiddleRight")],
                       active=False))

    sparkles = []
    for path in ctx.car_paths:
        car = ctx.find(path)
        car["components"].append({
            "type": "coinsanimation",
            "uicoinsanimation": hud_path(ctx, "CoinFlash"),
            "canvas1": ctx.hud_path,
            "canvas2": f"{ctx.canvas_path}/DrivingCanvas",
            "NosFill": ctx.ref(hud_path(ctx, "NitroGauge/Fill"), "Image"),
            "NosEffect": NOS_EFFECT,
            "NosSound": ctx.ref(f"{path}/NosSound", "AudioSource"),
        })
        car["children"].append(node("NosSound", [{"type": "AudioSource", "clip": "audio/whoosh.wav",
                                                  "playOnAwake": False}]))
        # Off until the first pickup: each pickup switches it off and on again for a fresh burst.
        car["children"].append(node("CoinSparkle", [{
            "type": "ParticleSystem", "style": "Sparkles", "playOnAwake": True, "looping": False,
            "duration": 0.6, "emissionRate": 0, "burstCount": 30, "maxParticles": 40, "startLifetime": 0.6,
            "startSpeed": 4, "startSize": 0.25, "gravityModifier": 0.3, "shapeRadius": 0.8,
            "startColor": GOLD, "randomSeed": 5}], position=[0, 1.2, 0], active=False))
        sparkles.append(f"{path}/CoinSparkle")
    ctx.car_manager["coinsPickupparticles"] = sparkles

    if ctx.scene == "freestunt":
        ctx.add(node("NitroRecharge", [{"type": "BoostFill", "FillInc": FREE_RIDE_FILL_PER_FRAME,
                                         "boostFillimage": ctx.ref(hud_path(ctx, "NitroGauge/Fill"), "Image")}]))
