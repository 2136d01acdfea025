"""The player's cars, built from assets/cars/cars.json in the one car order of every scene.

Each car is a body of its style's procedural meshes (paint, trim, glass, lamps; see
CarBodyMeshes) on tyres with spoked rims, on a
Rigidbody with four WheelColliders and a VehicleController, plus its brake lights and nitro
flames, both off until the car manager shows them. All ten are inactive in the file: the car
manager activates the one the profile's "CurrentCar" names.
"""
import json
import math
import os

from track import node

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "..", "assets", "cars", "cars.json")) as f:
    CARS = json.load(f)["cars"]

MAX_RPM = 7000
TOP_GEAR = 0.82
WHEELS = ["FL", "FR", "RL", "RR"]
TYRE = "Tyre"
# The cars' own layer: the car manager's ground probe (a sphere at the car) leaves it out, or the
# car's own body would always count as ground beneath it and no jump would earn air time.
CAR_LAYER = 8
# Where the body meshes start above the car's root: low enough that the wheels sit in the body's
# flanks as in arches.
SHELL_BOTTOM = 0.18
RIM = {"color": [0.78, 0.8, 0.84, 1], "glossiness": 0.9}
# The tail lamps' unlit red; the brake lights glow over them.
TAIL_LAMP = {"color": [0.45, 0.04, 0.04, 1], "glossiness": 0.7}


def final_drive(top_speed, radius):
    """The final drive that reaches top_speed (km/h) at the rev limit in top gear, so a car's top
    speed is its gearing and holds whatever speed cap the game writes."""
    wheel_kmh_per_rpm = 2 * math.pi * radius * 60 / 1000
    return round(MAX_RPM * wheel_kmh_per_rpm / (TOP_GEAR * top_speed), 3)


def car_object(path, entry, number):
    b = entry["body"]
    length, width, height = b["length"], b["width"], b["height"]
    radius = b["wheelRadius"]
    paint = {"color": entry["paint"], "glossiness": 0.8}
    trim = {"color": entry["trim"], "glossiness": 0.5}
    sus = entry["suspension"]
    body_y = radius + height / 2 + 0.05
    nose_len = b["nose"]
    main_len = length - nose_len
    cab_w, cab_h, cab_l = b["cabin"]
    wx, wz = width / 2 - 0.1, length / 2 - 0.75
    wy = radius + 0.15

    def wheel(i, name):
        x = -wx if i % 2 == 0 else wx
        z = wz if i < 2 else -wz
        return node(name, [{"type": "WheelCollider", "radius": radius, "suspensionDistance": sus["travel"],
                            "suspensionSpring": {"spring": sus["spring"], "damper": sus["damper"],
                                                 "targetPosition": 0.5},
                            "mass": 20}], position=[x, wy, z], layer=CAR_LAYER)

    def wheel_model(i, name):
        x = -wx if i % 2 == 0 else wx
        z = wz if i < 2 else -wz
        # The cylinder's axis is its local y; roll it onto the axle.
        return node(f"{name}Model", children=[
            node("Tyre", [{"type": "MeshRenderer", "mesh": "Cylinder", "material": TYRE}],
                 rotation=[0, 0, 90], scale=[radius * 2, 0.14, radius * 2]),
            node("Rim", [{"type": "MeshRenderer", "mesh": "CarRim", "material": RIM}],
                 rotation=[0, 0, 90], scale=[radius * 1.45, 0.15, radius * 1.45]),
        ], position=[x, wy, z])

    back_z = -length / 2 + 0.03
    flames = node("Flames", [], [flame(s, [sx * 0.45, body_y - 0.15, back_z - 0.05]) for s, sx in (("L", -1), ("R", 1))],
                  active=False)

    # The body: the style's procedural meshes (paint, trim, glass, lamps), all in one unit box
    # scaled from the underside to the roof top.
    style = b["style"]
    shell = {"position": [0, SHELL_BOTTOM, 0],
             "scale": [width, radius + 0.05 + height + cab_h - SHELL_BOTTOM, length]}

    def part(name, kind, material, **extra):
        return node(name, [dict({"type": "MeshRenderer", "mesh": f"{kind}/{style}", "material": material}, **extra)],
                    **shell)

    body = node("Body", [], [
        part("Paint", "CarPaint", paint),
        part("Trim", "CarTrim", trim),
        part("Glass", "CarGlass", "Glass"),
        part("Headlights", "CarHeadlights", "Headlight", castShadows=False),
        part("Taillights", "CarTaillights", TAIL_LAMP, castShadows=False),
        # A soft blob under the car grounds it where the shadow map is coarse.
        node("Shadow", [{"type": "MeshRenderer", "mesh": "Quad", "material": "CarShadow", "castShadows": False}],
             position=[0, 0.03, 0], rotation=[90, 0, 0], scale=[width * 1.25, length * 1.15, 1]),
    ])
    lights = node("BrakeLights", [], [part("Lights", "CarBrakeLights", "BrakeLight", castShadows=False)],
                  active=False)

    top = entry["topSpeed"]
    controller = {
        "type": "VehicleController",
        "frontLeftWheel": f"{path}/Wheels/FL", "frontRightWheel": f"{path}/Wheels/FR",
        "rearLeftWheel": f"{path}/Wheels/RL", "rearRightWheel": f"{path}/Wheels/RR",
        "wheelModels": [f"{path}/WheelModels/{w}Model" for w in WHEELS],
        "engineTorque": entry["torque"], "maxSpeed": top, "maxSteerAngle": entry["steering"],
        "driveType": entry.get("drive", "AllWheels"), "maxRpm": MAX_RPM,
        "finalDrive": final_drive(top, radius),
    }
    return node(entry["name"], [
        {"type": "Rigidbody", "mass": entry["mass"], "drag": 0.05, "angularDrag": 0.1,
         "centerOfMass": [0, radius + 0.05, 0]},
        {"type": "BoxCollider", "size": [width, height + cab_h * 0.6, length],
         "center": [0, body_y + cab_h * 0.3, 0]},
        controller,
        {"type": "AudioSource", "clip": "audio/engine_loop.wav", "loop": True, "playOnAwake": True, "volume": 0.4},
        {"type": "CarEffects", "tyreSmoke": f"{path}/Effects/TyreSmoke", "dust": f"{path}/Effects/Dust",
         "sparks": f"{path}/Effects/Sparks", "skidMarks": f"{path}/Effects/SkidMarks"},
    ], [
        body,
        node("Wheels", children=[wheel(i, w) for i, w in enumerate(WHEELS)]),
        node("WheelModels", children=[wheel_model(i, w) for i, w in enumerate(WHEELS)]),
        lights, flames, flags(entry), effects(path),
    ], tag="Player", active=False, position=[0, 0.05, 0], layer=CAR_LAYER)


# Nitro flames: a white-hot core inside an orange teardrop (both add light), flickering tongues
# of flame particles off their tips. The flame's +y blows out of the back.
FLAME_CORE = {"shader": "Unlit", "blend": "Additive", "color": [1.0, 0.85, 0.55, 0.95]}
FLAME_OUTER = {"shader": "Unlit", "blend": "Additive", "color": [1.0, 0.42, 0.08, 0.7]}
FLAME_GLOW = {"shader": "Unlit", "blend": "Additive", "color": [0.35, 0.5, 1.0, 0.55]}


def flame(side, position):
    return node(f"Flame{side}", [], [
        node("Outer", [{"type": "MeshRenderer", "mesh": "Flame", "material": FLAME_OUTER, "castShadows": False}],
             scale=[0.3, 0.85, 0.3]),
        node("Core", [{"type": "MeshRenderer", "mesh": "Flame", "material": FLAME_CORE, "castShadows": False}],
             scale=[0.16, 0.5, 0.16]),
        # The blue root where the burning starts, at the exhaust.
        node("Root", [{"type": "MeshRenderer", "mesh": "Sphere", "material": FLAME_GLOW, "castShadows": False}],
             scale=[0.2, 0.2, 0.2]),
        node("Tongues", [{"type": "ParticleSystem", "style": "Flames", "emissionRate": 50, "maxParticles": 40,
                          "startLifetime": 0.22, "startSpeed": 5, "startSize": 0.28, "endSizeScale": 0.3,
                          "coneAngle": 7, "shapeRadius": 0.05, "detail": True}],
             position=[0, 0.45, 0]),
    ], position=position, rotation=[-90, 0, 0])


def effects(path):
    """What the car throws up (CarEffects drives them): tyre smoke, dust, landing sparks and the
    skid marks. The particles live in the world, so they stay where they were thrown."""
    common = {"playOnAwake": False, "emissionRate": 0, "detail": True}
    return node("Effects", children=[
        node("TyreSmoke", [dict(common, type="ParticleSystem", style="Smoke", maxParticles=150, startLifetime=1.4,
                                startSpeed=1.2, startSize=0.55, endSizeScale=4, startColor=[0.92, 0.92, 0.95, 1],
                                shapeRadius=0.15, coneAngle=40)]),
        node("Dust", [dict(common, type="ParticleSystem", style="Smoke", maxParticles=120, startLifetime=1.1,
                           startSpeed=1.8, startSize=0.5, endSizeScale=3.5, startColor=[0.95, 0.8, 0.6, 1],
                           shapeRadius=0.2, coneAngle=50, gravityModifier=-0.05)]),
        node("Sparks", [dict(common, type="ParticleSystem", style="Sparks", maxParticles=80, startLifetime=0.55,
                             startSpeed=7, startSize=0.05, endSizeScale=0.6, shapeRadius=0.8, coneAngle=75,
                             gravityModifier=1.2, streakSeconds=0.035)]),
        node("SkidMarks", [{"type": "SkidMarks"}]),
    ])


# The four flag corners in the order of the profile's "whichsideflag" (0 front left .. 3 back
# right); every flag at a corner, in the menu and in gameplay, shares that corner's material.
FLAG_CORNERS = ["FrontLeft", "FrontRight", "BackLeft", "BackRight"]


def flag_material(corner):
    return f"Flag{corner}"


def _body_top(entry):
    b = entry["body"]
    return b["wheelRadius"] + b["height"] + 0.05


def flags(entry):
    """A small flag on a pole at each corner of the body, all hidden until the player picks them."""
    b = entry["body"]
    top = _body_top(entry)
    kids = []
    for corner in FLAG_CORNERS:
        x = (b["width"] / 2 - 0.12) * (-1 if "Left" in corner else 1)
        z = (b["length"] / 2 - 0.3) * (1 if corner.startswith("Front") else -1)
        # BodyMount sets the corner on the body's shoulder, whatever the body's shape.
        mount = {"type": "BodyMount", "face": "Top", "at": [round(x / b["width"], 4), 0, round(z / b["length"], 4)]}
        kids.append(node(corner, [mount], [
            node("Pole", [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "Tyre"}],
                 position=[0, 0.38, 0], scale=[0.035, 0.38, 0.035]),
            # The cloth streams back from the top of the pole.
            node("Cloth", [{"type": "MeshRenderer", "mesh": "Box", "material": flag_material(corner),
                            "castShadows": False}],
                 position=[0, 0.58, -0.28], scale=[0.02, 0.34, 0.54]),
        ], position=[x, top, z], active=False))
    return node("Flags", children=kids)


def flag_paths(car_paths, corner):
    return [f"{p}/Flags/{corner}" for p in car_paths]


STICKERS = ["Tail", "LeftWing", "RightWing"]


def stickers(entry):
    """Racing stickers at the tail and on both wings (the garage models wear them)."""
    b = entry["body"]
    y = b["wheelRadius"] + b["height"] / 2 + 0.05
    mat = {"color": entry["trim"], "glossiness": 0.6}
    side = b["width"] / 2 + 0.012
    along = round(-0.2 / b["length"], 4)
    # BodyMount puts each on the body's surface (the tail face, the flanks at mid height).
    return node("Stickers", children=[
        node("Tail", [{"type": "MeshRenderer", "mesh": "Box", "material": mat},
                      {"type": "BodyMount", "face": "Tail", "at": [0, 0.55, -0.5], "lift": 0.012}],
             position=[0, y + 0.08, -b["length"] / 2 - 0.012], scale=[b["width"] * 0.45, 0.14, 0.02]),
        node("LeftWing", [{"type": "MeshRenderer", "mesh": "Box", "material": mat},
                          {"type": "BodyMount", "face": "Side", "at": [-0.5, 0.35, along], "lift": 0.012}],
             position=[-side, y, -0.2], scale=[0.02, b["height"] * 0.35, b["length"] * 0.5]),
        node("RightWing", [{"type": "MeshRenderer", "mesh": "Box", "material": mat},
                           {"type": "BodyMount", "face": "Side", "at": [0.5, 0.35, along], "lift": 0.012}],
             position=[side, y, -0.2], scale=[0.02, b["height"] * 0.35, b["length"] * 0.5]),
    ])


def garage_model(entry):
    """The car as the garage shows it: body, wheels, flags and stickers, without physics."""
    car = car_object(entry["name"], entry, 0)
    keep = {"Body", "WheelModels", "Flags"}
    kids = [c for c in car["children"] if c["name"] in keep] + [stickers(entry)]
    return node(entry["name"], children=kids, active=False)


def parked_height():
    """The height of a car's root above the road where the level controller parks it at the finish:
    its wheel colliders are off there, so each wheel hangs at full travel below its mount (which
    sits 0.15 above the wheel's radius). Taken for the middle of the cars' travels, so every car's
    tyres meet the road within a few centimetres."""
    travels = [c["suspension"]["travel"] for c in CARS]
    return round((min(travels) + max(travels)) / 2 - 0.15, 3)


def cars_root(name):
    return node(name, children=[car_object(f"{name}/{c['name']}", c, n) for n, c in enumerate(CARS, 1)])


def wire(ctx):
    """Fills the car manager's per-car arrays (car n is entry n - 1)."""
    cm = ctx.car_manager
    cm["activePlayerVehicles"] = ctx.car_paths
    cm["flames"] = [f"{p}/Flames" for p in ctx.car_paths]
    cm["brakeLights"] = [f"{p}/BrakeLights" for p in ctx.car_paths]
    cm["mainCamera"] = ctx.camera_path
    cm["sphereLayerMask"] = ~(1 << CAR_LAYER)
    # The flags chosen in the menu go on the player's car when the scene starts.
    custom = {"type": "gameplaycustomizationscript"}
    for corner in FLAG_CORNERS:
        custom[f"All{corner}Flags"] = flag_paths(ctx.car_paths, corner)
    ctx.find(ctx.player_path).setdefault("components", []).append(custom)
