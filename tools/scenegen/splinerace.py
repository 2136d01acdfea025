"""Writes assets/scenes/splinerace.json, the swipe-steered spline race (build index 5).

Three race levels, each a root under `Levels` whose first child is the start pose, with its track
spline, a road of solid slabs under "Street" triggers (none over the jump's gap), the four kinds of
speed booster, three AI cars in their lanes ("CARAIBlue" among them), and a finish line. The
player's car (`Car`), the race camera (`RaceCamera`, its lens the cinematic rig) and the canvas
(level number, steering value, start and result panels) are shared by the levels; `GameManager`
picks the level from the saved "level".

Run `python3 tools/scenegen/splinerace.py [out_dir]`; the output is deterministic, and a test
checks that the committed file is what this writes.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from track import Track, forward, node, r3  # noqa: E402
from ui import WHITE, button, call, label, obj, panel, rect, text  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
GM = "GameManager"
CAR = "Car"
LANE = 3.2          # the AI cars' lanes either side of the centre line
# The road and the spline run on well past the finish line, so the cars behind do not pile up
# at the end of the track while the result panel shows.
RUN_OUT = 160

# Three tracks, each with the jump (ramp, then a gap where the road is gone) and the boosters
# placed by distance along the track: (kind, from s, length).
LEVELS = [
    {"name": "Level1", "layout": {"width": 12, "pieces": [
         {"kind": "straight", "length": 90}, {"kind": "turn", "angle": 30, "radius": 140},
         {"kind": "straight", "length": 60}, {"kind": "ramp", "length": 16, "rise": 2.5},
         {"kind": "gap", "length": 12, "drop": 2.5}, {"kind": "straight", "length": 90},
         {"kind": "turn", "angle": -30, "radius": 140}, {"kind": "straight", "length": 110}]},
     "boosters": [("lane", 60, 30), ("speed", 130, 25), ("loop", 330, 30)]},
    {"name": "Level2", "layout": {"width": 12, "pieces": [
         {"kind": "straight", "length": 70}, {"kind": "turn", "angle": -40, "radius": 120},
         {"kind": "straight", "length": 50}, {"kind": "ramp", "length": 16, "rise": 3},
         {"kind": "gap", "length": 14, "drop": 3}, {"kind": "straight", "length": 70},
         {"kind": "turn", "angle": 60, "radius": 110}, {"kind": "straight", "length": 120}]},
     "boosters": [("speed", 50, 25), ("lane", 190, 30), ("loop", 280, 30)]},
    {"name": "Level3", "layout": {"width": 12, "pieces": [
         {"kind": "straight", "length": 60}, {"kind": "turn", "angle": 45, "radius": 100},
         {"kind": "turn", "angle": -45, "radius": 100}, {"kind": "straight", "length": 40},
         {"kind": "ramp", "length": 18, "rise": 3.5}, {"kind": "gap", "length": 16, "drop": 3.5},
         {"kind": "straight", "length": 60}, {"kind": "turn", "angle": -50, "radius": 120},
         {"kind": "straight", "length": 130}]},
     "boosters": [("lane", 40, 30), ("speed", 300, 25), ("loop", 360, 30)]},
]


ROAD_THICKNESS = 1.0


def slab(name, a, b, width, material="Asphalt", thickness=ROAD_THICKNESS, tag=None):
    """A box of road whose top face runs from point a to point b (each [x, y, z]) along its middle."""
    dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
    flat = math.hypot(dx, dz)
    length = math.hypot(flat, dy)
    yaw = math.degrees(math.atan2(dx, dz))
    rise = math.atan2(dy, flat)
    fx, fz = forward(yaw)
    # A rising slab is pitched nose-up, so its own up leans back against the heading.
    half = thickness / 2
    centre = [(a[0] + b[0]) / 2 + fx * math.sin(rise) * half,
              (a[1] + b[1]) / 2 - math.cos(rise) * half,
              (a[2] + b[2]) / 2 + fz * math.sin(rise) * half]
    return node(name, [{"type": "MeshRenderer", "mesh": "Box", "material": material},
                       {"type": "BoxCollider", "size": [1, 1, 1]}],
                position=centre, rotation=[-math.degrees(rise), yaw, 0],
                scale=[width, thickness, length + 0.05], tag=tag)


def build_road(track, turn_step_degrees=6.0):
    """The solid road: one slab per straight or ramp piece, chords along the turns (none over gaps)."""
    pieces = []
    for i, (kind, s0, s1, p0, p1, piece) in enumerate(track.segments):
        if kind == "gap":
            continue
        material = piece.get("material", track.material)
        if kind == "turn":
            n = max(1, int(math.ceil(abs(float(piece["angle"])) / turn_step_degrees)))
            for j in range(n):
                a, _ = track.at(s0 + (s1 - s0) * j / n)
                b, _ = track.at(s0 + (s1 - s0) * (j + 1) / n)
                pieces.append(slab(f"Road{i}_{j}", a, b, track.width * 1.04, material))
        else:
            pieces.append(slab(f"Road{i}", list(p0[:3]), list(p1[:3]), track.width, material))
    return pieces


def r(v):
    return round(float(v), 3)


# The body shell of a spline-race car: one of the game's body styles (see CarBodyMeshes), its
# unit box stretched over the physics box from just above the road to the roof.
BODY_BOTTOM, BODY_TOP, BODY_WIDTH, BODY_LENGTH = 0.2, 1.55, 1.8, 4.0


def car_body(paint, style):
    """The style's paint, trim, glass and lamps, with a soft shadow blob under it."""
    shell = {"position": [0, BODY_BOTTOM, 0], "scale": [BODY_WIDTH, BODY_TOP - BODY_BOTTOM, BODY_LENGTH]}

    def part(name, kind, material, **extra):
        return node(name, [dict({"type": "MeshRenderer", "mesh": f"{kind}/{style}", "material": material}, **extra)],
                    **shell)

    return node("Body", children=[
        part("Paint", "CarPaint", {"color": paint, "glossiness": 0.8}),
        part("Trim", "CarTrim", {"color": [0.12, 0.12, 0.14, 1], "glossiness": 0.5}),
        part("Glass", "CarGlass", "Glass"),
        part("Headlights", "CarHeadlights", "Headlight", castShadows=False),
        part("Taillights", "CarTaillights", {"color": [0.45, 0.04, 0.04, 1], "glossiness": 0.7}, castShadows=False),
        node("Shadow", [{"type": "MeshRenderer", "mesh": "Quad", "material": "CarShadow", "castShadows": False}],
             position=[0, 0.03, 0], rotation=[90, 0, 0], scale=[BODY_WIDTH * 1.25, BODY_LENGTH * 1.15, 1]),
    ])


WHEELS = [("FL", -0.85, 1.3), ("FR", 0.85, 1.3), ("RL", -0.85, -1.3), ("RR", 0.85, -1.3)]
WHEEL_RADIUS = 0.36


def car(path, name, tag, paint, lane, position, heading, controller, extra_components=(), player=False,
        active=True, style="sports"):
    """A spline-race car: body, four wheel colliders and models, a spline follower and a controller."""
    wheels, models = [], []
    for w, x, z in WHEELS:
        comps = [{"type": "WheelCollider", "radius": WHEEL_RADIUS, "suspensionDistance": 0.25, "mass": 5,
                  "suspensionSpring": {"spring": 9000, "damper": 900, "targetPosition": 0.5}}]
        if player and w in ("FL", "FR"):
            comps.append({"type": "WheelEffects", "SkidTrailTemplate": "@SkidTrail",
                          "skidParticles": [f"{path}/Smoke/{w}0", f"{path}/Smoke/{w}1"],
                          "cARbODY": {"path": path, "component": "BoxCollider"}})
        wheels.append(node(w, comps, position=[x, WHEEL_RADIUS + 0.15, z]))
        models.append(node(f"{w}Model", children=[
            node("Tyre", [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "Tyre"}],
                 rotation=[0, 0, 90], scale=[WHEEL_RADIUS * 2, 0.25, WHEEL_RADIUS * 2]),
            node("Rim", [{"type": "MeshRenderer", "mesh": "CarRim",
                          "material": {"color": [0.78, 0.8, 0.84, 1], "glossiness": 0.9}}],
                 rotation=[0, 0, 90], scale=[WHEEL_RADIUS * 1.45, 0.26, WHEEL_RADIUS * 1.45])],
            position=[x, WHEEL_RADIUS + 0.15, z]))
    children = [car_body(paint, style), node("Wheels", children=wheels), node("WheelModels", children=models)]
    if player:
        smoke = {"type": "ParticleSystem", "style": "Smoke", "playOnAwake": False, "emissionRate": 0,
                 "maxParticles": 160, "startLifetime": 1.2, "startSpeed": 2.5, "startSize": 1.2,
                 "endSizeScale": 3, "startColor": [0.75, 0.75, 0.78, 1], "shapeRadius": 0.2,
                 # Carried with the car: in the chase view, smoke left on the road is behind the
                 # camera before it has thickened.
                 "simulationSpace": "Local"}
        children.append(node("Smoke", children=[node(f"{w}{i}", [dict(smoke, randomSeed=3 + 2 * k + i)])
                                                 for k, (w, _, _) in enumerate(WHEELS[:2]) for i in (0, 1)]))
    cc = {"type": "CarController",
          "m_WheelColliders": [f"{path}/Wheels/{w}" for w, _, _ in WHEELS],
          "m_WheelMeshes": [f"{path}/WheelModels/{w}Model" for w, _, _ in WHEELS],
          "m_WheelEffects": [f"{path}/Wheels/FL", f"{path}/Wheels/FR"] if player else [],
          "m_CentreOfMassOffset": [0, 0.35, 0], "m_MaximumSteerAngle": 20, "m_SteerHelper": 0.7,
          "m_TractionControl": 0.2, "m_FullTorqueOverAllWheels": 800, "m_ReverseTorque": 100,
          "m_BrakeTorque": 200, "spline": path, "OffsetXStart": lane, "OffsetXLimit": 3.8,
          "contactoffset": 0.05}
    cc.update(controller)
    follower = {"type": "SplineFollower", "startFromPosition": not player,
                "motion": {"applyPositionY": False, "applyRotationX": False, "applyRotationZ": False}}
    if not player:
        follower["spline"] = controller.pop("_spline")
        cc.pop("_spline", None)
    comps = [{"type": "Rigidbody", "mass": 200, "drag": 0.02, "angularDrag": 0.5},
             {"type": "BoxCollider", "size": [1.8, 1.1, 4.0], "center": [0, 0.9, 0]},
             follower, cc] + list(extra_components)
    return node(name, comps, children, position=position, rotation=[0, heading, 0], tag=tag, active=active)


def booster(name, kind, track, s0, length):
    """A booster volume over the road from s0 for `length` metres (a straight stretch)."""
    (x0, y0, z0), heading = track.at(s0)
    (x1, y1, z1), _ = track.at(s0 + length)
    centre = [(x0 + x1) / 2, (y0 + y1) / 2 + 2, (z0 + z1) / 2]
    fields = {"_Maxspeed": 45}
    colour = [0.2, 0.6, 1.0, 0.35]
    if kind == "speed":
        fields = {"_Maxspeed": 75}
        colour = [1.0, 0.55, 0.1, 0.4]
    elif kind == "lane":
        fields.update({"YRotOff": True})
        colour = [0.7, 0.2, 0.9, 0.35]
    elif kind == "up":
        fields.update({"upBoost": True, "_DownwardForce": 0, "_UpwardForce": 9, "_Maxspeed": 55})
        colour = [0.2, 0.95, 0.4, 0.4]
    elif kind == "loop":
        # Off the spline for the stretch, then back on it as far along as the car has come.
        fields.update({"_360on": True, "_offsetpercent": r((length + 4) / track.length)})
        colour = [1.0, 0.9, 0.2, 0.35]
    return node(name, [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
                       dict({"type": "SpeedBooster"}, **fields)],
                [node("Glow", [{"type": "MeshRenderer", "mesh": "Box",
                                "material": {"shader": "Unlit", "color": colour}}],
                      position=[0, -0.5, 0], scale=[1, 0.02, 1])],
                position=centre, rotation=[0, heading, 0],
                scale=[track.width, 4, math.hypot(x1 - x0, z1 - z0)])


def level(index, info):
    name = info["name"]
    path = f"Levels/{name}"
    layout = dict(info["layout"], pieces=info["layout"]["pieces"] + [{"kind": "straight", "length": RUN_OUT}])
    track = Track(layout)
    start, heading = track.at(track.start_s)
    # The track spline through the road's centre line, the gap included.
    step = 6.0
    points, s = [], 0.0
    while s < track.length:
        points.append(r3(track.at(s)[0]))
        s += step
    points.append(r3(track.at(track.length)[0]))
    road = build_road(track)
    for slab in road:
        slab.pop("tag", None)
        # The road's trigger: as wide and long as the slab, up to 2.5 m over its top.
        slab["children"] = [node("Street", [{"type": "BoxCollider", "isTrigger": True, "size": [1, 3, 1]}],
                                 position=[0, 1.5, 0], tag="Street")]
    children = [
        node("Start", position=[start[0], start[1] + 0.05, start[2]], rotation=[0, heading, 0]),
        node("Track", [{"type": "Spline", "points": points}]),
        node("Road", children=road),
        node("Ground", [{"type": "MeshRenderer", "mesh": "Box", "material": "Grass"},
                        {"type": "BoxCollider", "size": [1, 1, 1]}],
             position=[0, -6, track.length / 2], scale=[1200, 1, 1400]),
    ]
    # Posts along both sides, for a sense of speed.
    posts = []
    for i, s in enumerate(range(10, int(track.length), 15)):
        if track.in_gap(s):
            continue
        (x, y, z), h = track.at(s)
        rx, rz = math.cos(math.radians(h)), -math.sin(math.radians(h))
        for side in (-1, 1):
            posts.append(node(f"Post{i}{'L' if side < 0 else 'R'}",
                              [{"type": "MeshRenderer", "mesh": "Box", "material": "Kerb" if i % 2 else "Concrete"}],
                              position=[x + side * rx * 8, y + 0.6, z + side * rz * 8], scale=[0.4, 1.2, 0.4]))
    children.append(node("Posts", children=posts))
    # The jump: the launch booster over the ramp's last metres and into the gap.
    gap0, gap1 = track.gaps[0]
    boosters = [booster("UpBooster", "up", track, gap0 - 8, 12)]
    names = {"speed": "SpeedBooster", "lane": "LaneBooster", "loop": "LoopBooster"}
    for kind, s0, length in info["boosters"]:
        boosters.append(booster(names[kind], kind, track, s0, length))
    children.append(node("Boosters", children=boosters))
    # The AI cars in their lanes, a little ahead of the player's start.
    ai = []
    spline_ref = {"path": f"{path}/Track", "component": "Spline"}
    for ai_name, lane, ahead, paint, style in (("CARAIBlue", -LANE, 10, [0.15, 0.35, 0.95, 1], "coupe"),
                                               ("CARAIRed", LANE, 16, [0.9, 0.15, 0.12, 1], "muscle"),
                                               ("CARAIGreen", 0.0, 24, [0.2, 0.75, 0.25, 1], "hatchback")):
        (x, y, z), h = track.at(track.start_s + ahead)
        rx, rz = math.cos(math.radians(h)), -math.sin(math.radians(h))
        cpath = f"{path}/AICars/{ai_name}"
        ai.append(car(cpath, ai_name, "AICar", paint, lane, [x + rx * lane, y + 0.05, z + rz * lane], h,
                      {"OffsetXVar": 1.2, "OffsetRotationVar": 6, "MaxRotationY": 10, "MinSwipeDist": 0.1,
                       "m_Topspeed": 30, "_spline": spline_ref},
                      extra_components=[{"type": "AIBasedCar"}], style=style))
    children.append(node("AICars", children=ai))
    fs = track.length - RUN_OUT
    (fx, fy, fz), fh = track.at(fs)
    children.append(node("Finish", [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
                                    {"type": "SplineRaceFinish", "manager": GM, "ResultPanel": "Canvas/ResultPanel"}],
                         [node("Banner", [{"type": "MeshRenderer", "mesh": "Box", "material": "Checker"}],
                               position=[0, 0.6, 0], scale=[1, 0.05, 1])],
                         position=[fx, fy + 3, fz], rotation=[0, fh, 0], scale=[track.width + 2, 6, 3]))
    children.append(node("FinishArch", children=[
        node(f"Pillar{side}", [{"type": "MeshRenderer", "mesh": "Box", "material": "Checker"}],
             position=[fx + side * (track.width / 2 + 1) * math.cos(math.radians(fh)), fy + 3,
                       fz - side * (track.width / 2 + 1) * math.sin(math.radians(fh))], scale=[0.6, 6, 0.6])
        for side in (-1, 1)]))
    return node(name, children=children, active=False), track


def canvas():
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080]}, rect(stretch=True)], [
        obj("Levelnum", [rect((40, -40), (600, 80), (0, 1), (0, 1)), text("Level Number 1", 44, align="MiddleLeft")]),
        obj("SteerBox", [rect((-40, -40), (420, 90), (1, 1), (1, 1)), {"type": "Image", "color": [0, 0, 0, 0.45]}], [
            label("SteerLabel", "STEER", (-110, 0), (160, 70), font=30, color=[0.8, 0.9, 1, 1]),
            label("SteerAmountText", "0", (80, 0), (220, 70), font=44),
        ]),
        # The one-time reset of an overturned car.
        button("ResetButton", "RESET", (150, 150), [call("RaceCamera", "VehicleCamera", "RestCar")], size=(220, 90),
               font=36, anchor=(0, 0), color=(0.3, 0.35, 0.5, 0.9)),
        label("Hint", "hold to drive - swipe sideways to steer", (0, 80), (1400, 60), font=34,
              color=[1, 1, 1, 0.8], anchor=(0.5, 0)),
        panel("StartPanel", [0, 0, 0, 0.35], [
            label("Title", "SWIPE RACE", (0, 200), (1200, 160), font=110, color=[1, 0.85, 0.2, 1]),
            button("StartButton", "START", (0, -40),
                   [call(GM, "GameManager", "LevelStart"), call("Canvas/StartPanel", "ActiveSwitch", "Hide")],
                   size=(480, 140), font=64),
        ], extra=[{"type": "ActiveSwitch"}]),
        panel("ResultPanel", [0.04, 0.06, 0.14, 0.9], [
            label("Title", "FINISHED!", (0, 220), (1200, 160), font=110, color=[1, 0.85, 0.2, 1]),
            button("NextButton", "NEXT LEVEL", (-260, -40), [call(GM, "GameManager", "NextLevel")],
                   size=(440, 130), font=52, color=(0.2, 0.75, 0.3, 1)),
            button("RestartButton", "RESTART", (260, -40), [call(GM, "GameManager", "Restart")],
                   size=(440, 130), font=52, color=(0.3, 0.35, 0.5, 1)),
        ], active=False),
    ])


def build():
    levels, tracks = zip(*(level(i, info) for i, info in enumerate(LEVELS)))
    player = car(CAR, CAR, "Player", [0.95, 0.75, 0.1, 1], 0.0, [0, 0.05, 0], 0,
                 {"OffsetXVar": 1.5, "OffsetRotationVar": 8, "MaxRotationY": 12, "MinSwipeDist": 0.15,
                  "m_Topspeed": 45, "m_SlipLimit": 0.3, "camera": {"path": "RaceCamera/Lens", "component": "VirtualCamera"}},
                 extra_components=[{"type": "CarUserControl", "enabled": False,
                                    "SteerAmountText": "Canvas/SteerBox/SteerAmountText"}],
                 player=True, active=False, style="supercar")
    return {
        "name": "splinerace",
        "templates": {"SkidTrail": {"name": "SkidTrail", "components": [{"type": "SkidTrail"}]}},
        "objects": [
            node("Environment", [{"type": "RenderEnvironment", "skybox": "SkyDay", "ambientLight": [0.45, 0.47, 0.52]}],
                 [node("Sun", [{"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True}],
                       rotation=[50, -30, 0])]),
            node(GM, [{"type": "GameManager",
                       "Levels": [f"Levels/{info['name']}" for info in LEVELS],
                       "LevelsSpline": [{"path": f"Levels/{info['name']}/Track", "component": "Spline"}
                                        for info in LEVELS],
                       "Car": CAR, "_trackfollower": CAR, "Levelnum": "Canvas/Levelnum"}]),
            node("Levels", children=list(levels)),
            player,
            node("RaceCamera", [{"type": "VehicleCamera", "target": CAR}], [
                node("Lens", [{"type": "Camera", "fieldOfView": 62, "farClipPlane": 1200},
                              {"type": "VirtualCamera", "LookAt": CAR, "trackedObjectOffset": [0, 1, 0],
                               "noisePositionAmplitude": [0.4, 0.3, 0], "noiseRotationAmplitude": [6, 5, 3],
                               "noiseFrequency": 3, "amplitudeGain": 0, "frequencyGain": 0}],
                     tag="MainCamera")], position=[0, 3, -6]),
            canvas(),
        ],
    }


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "assets", "scenes")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "splinerace.json"), "w") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv)
