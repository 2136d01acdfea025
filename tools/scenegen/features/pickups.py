"""Pickups: coins along the driving line of every track, a coin bundle worth ten on the first
level, nitro refills, a speed camera, and in the free ride a ball to push into a goal, a lake
that rights the car twice and fails the third dip, and the nitro gauge topping itself up.

Each car carries its pickup reactions (coinsanimation), a coin sparkle the car manager hands to
the level controller, and the refill whoosh. The refill effect is a template from
assets/templates/pickups.json, pulled in first so the cars' references to it resolve.
"""
import math

from track import node
from ui import obj, rect, text

TEMPLATES = "../templates/pickups.json"  # from the scene files' folder
NOS_EFFECT = "@NosBurst"
GOLD = [1, 0.85, 0.15, 1]
COIN_SPACING = 14
COIN_RADIUS = 1.3  # a trigger sphere over the road's middle: the car's body passes through it
REFILL_MATERIAL = {"shader": "Unlit", "color": [0.2, 0.7, 1, 1]}
BALL_MATERIAL = {"color": [0.95, 0.95, 0.95, 1], "glossiness": 0.6}
FLASH_MATERIAL = {"shader": "Unlit", "color": [1, 1, 0.85, 1]}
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


def level(ctx, lvl):
    if lvl.mode == "freestunt":
        free_ride(ctx, lvl)
        return
    add_coin_line(lvl)
    if lvl.mode == "race":
        return
    lvl.add(refill(lvl, "NitroRefill", refill_spot(lvl)))
    if lvl.mode == "levels" and lvl.number == 1:
        add_bundle(ctx, lvl, lvl.start_s + 150)
        lvl.add(speed_camera(lvl, "SpeedCamera", lvl.start_s + 110))


def posed(lvl, s):
    (x, y, z), heading = lvl.track.at(s)
    return [x, y, z], heading


def coin(name, pos, heading):
    """A gold disc standing over the road, facing the driver; any car driving through takes it."""
    return node(name, [
        {"type": "SphereCollider", "isTrigger": True, "radius": COIN_RADIUS},
        {"type": "Coin"},
    ], [node("Disc", [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "Coin"}],
             rotation=[90, 0, 0], scale=[1.1, 0.12, 1.1])],
        position=[pos[0], pos[1] + 1.1, pos[2]], rotation=[0, heading, 0], tag="coin")


def add_coin_line(lvl):
    """Coins every few metres down the middle from just past the start to before the finish,
    leaving out the gaps and the air just before and after them."""
    t = lvl.track
    s = lvl.start_s + 15
    i = 0
    while s < lvl.finish_s - 10:
        if not any(g0 - 20 < s < g1 + 10 for g0, g1 in t.gaps):
            pos, heading = posed(lvl, s)
            lvl.add(coin(f"Coin{i}", pos, heading))
            i += 1
        s += COIN_SPACING


def refill_spot(lvl):
    """Halfway down the track, on the road (past a gap if halfway is in the air)."""
    s = (lvl.start_s + lvl.finish_s) / 2
    for g0, g1 in lvl.track.gaps:
        if g0 - 20 < s < g1 + 10:
            s = g1 + 15
    return min(s, lvl.finish_s - 15)


def refill(lvl, name, s, pos=None, heading=0):
    """A nitro canister lying across the road, collider and mesh on the one object (the car's
    reactions switch both off). The capsule mesh stands along its y; rolled over, that runs
    across the road, and the collider matches the mesh's unit size."""
    if pos is None:
        pos, heading = posed(lvl, s)
    length = lvl.track.width * 0.6 if lvl.mode != "freestunt" else 6
    return node(name, [
        {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.5, "height": 2, "direction": 1},
        {"type": "MeshRenderer", "mesh": "Capsule", "material": REFILL_MATERIAL},
    ], position=[pos[0], pos[1] + 1.0, pos[2]], rotation=[0, heading, 90], scale=[1.6, length / 2, 1.6], tag="refill")


def add_bundle(ctx, lvl, s):
    """Ten coins in a ring over the road. Driving through swaps the ring for three sparkle
    bursts and switches the volume off, so it pays once."""
    pos, heading = posed(lvl, s)
    base = f"{lvl.root_path}/CoinBundle"
    ring = []
    for k in range(10):
        a = math.radians(36 * k)
        ring.append(node(f"Coin{k}", [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "Coin"}],
                         position=[1.6 * math.cos(a), 2 + 1.6 * math.sin(a), 0], rotation=[90, 0, 0],
                         scale=[0.9, 0.1, 0.9]))
    bursts = [node(f"Burst{k}", [{"type": "ParticleSystem", "style": "Sparkles", "playOnAwake": True,
                                  "looping": False, "duration": 1, "emissionRate": 0, "burstCount": 40,
                                  "startSpeed": 5, "startColor": GOLD, "randomSeed": 20 + k}],
                   position=[(k - 1) * 2.5, 2, 0], active=False) for k in range(3)]
    volume = node("Volume", [
        {"type": "BoxCollider", "isTrigger": True, "size": [lvl.track.width, 4, 2], "center": [0, 2, 0]},
        {"type": "carscollectioncolliderson",
         "collideron": [f"{base}/Burst{k}" for k in range(3)],
         "collideroff": f"{base}/Volume",
         "checointsoff": f"{base}/Ring",
         "tenpointsaddanimaion": hud_path(ctx, "PlusTen")},
    ])
    lvl.add(node("CoinBundle", [], [volume, node("Ring", [], ring)] + bursts,
                 position=pos, rotation=[0, heading, 0]))


def speed_camera(lvl, name, s):
    """A camera on a post at the roadside watching a volume across the road; the player's car
    passing lights its flash panel (its first child)."""
    pos, heading = posed(lvl, s)
    w = lvl.track.width
    x = w / 2 + 1.5
    return node(name, [
        {"type": "BoxCollider", "isTrigger": True, "size": [w + 2, 4, 2], "center": [0, 2, 0]},
        {"type": "SpeedCamera"},
    ], [
        node("Flash", [{"type": "MeshRenderer", "mesh": "Box", "material": FLASH_MATERIAL}],
             position=[x, 4.3, -0.3], scale=[0.5, 0.35, 0.1], active=False),
        node("Post", [{"type": "MeshRenderer", "mesh": "Box", "material": "Concrete"}],
             position=[x, 2, 0], scale=[0.25, 4, 0.25]),
        node("Housing", [{"type": "MeshRenderer", "mesh": "Box", "material": "Kerb"}],
             position=[x, 4.3, 0.1], scale=[0.6, 0.45, 0.7]),
    ], position=pos, rotation=[0, heading, 0])


def free_ride(ctx, lvl):
    """The open ground: a row of coins and refills ahead of the start, a ball in front of a goal
    further on, and a lake off to the right."""
    (ox, oy, oz), _ = lvl.track.at(lvl.start_s)
    for i in range(8):
        lvl.add(coin(f"Coin{i}", [ox, oy, oz + 20 + 10 * i], 0))
    for i, dx in enumerate((-25, 25)):
        lvl.add(refill(lvl, f"NitroRefill{i}", 0, pos=[ox + dx, oy, oz + 40]))
    add_goal(ctx, lvl, [ox, oy, oz + 110], [ox, oy, oz + 140])
    add_lake(lvl, [ox + 80, oy, oz + 60], 50, 50)


def add_goal(ctx, lvl, ball_at, goal_at):
    w = 12
    base = f"{lvl.root_path}/Goal"
    lvl.add(node("Ball", [
        {"type": "Rigidbody", "mass": 15, "drag": 0.2, "angularDrag": 0.5},
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "MeshRenderer", "mesh": "Sphere", "material": BALL_MATERIAL},
        {"type": "goalscript", "goalanimation": f"{base}/Celebration",
         "fivepointsaddanimaion": hud_path(ctx, "PlusFive")},
    ], position=[ball_at[0], ball_at[1] + 1, ball_at[2]], scale=2))  # radius 1 m
    posts = [node(n, [{"type": "MeshRenderer", "mesh": "Box", "material": "Kerb"}], position=p, scale=s)
             for n, p, s in (("LeftPost", [-w / 2, 2.5, 0], [0.4, 5, 0.4]), ("RightPost", [w / 2, 2.5, 0], [0.4, 5, 0.4]),
                             ("Bar", [0, 5, 0], [w + 0.4, 0.4, 0.4]))]
    celebration = node("Celebration", [{"type": "ParticleSystem", "style": "Confetti", "playOnAwake": True,
                                        "looping": True, "duration": 2, "randomSeed": 31}],
                       position=[0, 6, 0], active=False)
    lvl.add(node("Goal", [
        {"type": "BoxCollider", "isTrigger": True, "size": [w, 5, 3], "center": [0, 2.5, 1.5]},
    ], posts + [celebration], position=goal_at, tag="goal"))


def add_lake(lvl, centre, size_x, size_z):
    """Shallow water on the ground: a dip counts when the car drives in; righting it lifts it
    clear of the surface."""
    x, y, z = centre
    lvl.add(node("Lake", [
        {"type": "BoxCollider", "isTrigger": True, "size": [size_x, 1.5, size_z], "center": [0, 0.75, 0]},
    ], [node("Surface", [{"type": "MeshRenderer", "mesh": "Box", "material": "Water"}],
             position=[0, 0.3, 0], scale=[size_x, 0.05, size_z])], position=[x, y, z], tag="Water"))
