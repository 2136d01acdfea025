"""Writes the hazard templates: assets/templates/hazards/<Name>.json, one self-contained object
per file, placed by name and pose (by the track builder from a layout, or by a scene generator
with an "include" and a transform).

Conventions: the root stands at the origin, the road runs along local +z and its top is at
y = 0, 12 m wide; each template says in its comment how far along the road it reaches. The
templates are overlays on a road that is already there (they bring no road of their own) except
MovingPiece and TiltingPiece, which are their own stretch of road. References inside a template
start at its own root ("./Child/Path"), so one may be placed many times.

Run `python3 tools/scenegen/hazard_templates.py` (optionally with an output folder) after a
change here and commit the files; tests/track/HazardTemplatesTest.cpp checks they are current.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import template_files  # noqa: E402
from track import node  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "templates", "hazards"))
ROAD = 12
STEEL = {"color": [0.55, 0.57, 0.62, 1], "glossiness": 0.7}
DARK = {"color": [0.16, 0.17, 0.2, 1], "glossiness": 0.4}
RED = {"color": [0.85, 0.12, 0.1, 1], "glossiness": 0.5}
YELLOW = {"color": [0.95, 0.78, 0.1, 1], "glossiness": 0.4}
WHITE = {"color": [0.92, 0.92, 0.9, 1], "glossiness": 0.3}
BOLT = {"shader": "Unlit", "color": [0.9, 0.95, 1, 1], "emission": [1, 1, 1]}
THUNDER = [f"audio/thunder_{i}.wav" for i in (1, 2, 3)]


def mesh(name, shape, material, position=None, scale=None, rotation=None, components=(), children=(), active=True):
    return node(name, [{"type": "MeshRenderer", "mesh": shape, "material": material}] + list(components), children,
                position=position, rotation=rotation, scale=scale, active=active)


def volume(name, size, z, components=(), children=()):
    """A trigger box standing on the road at z; its children are placed from that spot."""
    box = {"type": "BoxCollider", "isTrigger": True, "size": size, "center": [0, size[1] / 2, 0]}
    return node(name, [box] + list(components), children, position=[0, 0, z])


def gate_frame(z, height=9):
    """Two posts beside the road and a beam over it."""
    half = ROAD / 2 + 1
    return [mesh("PostL", "Box", "Kerb", [-half, height / 2, z], [0.8, height, 0.8]),
            mesh("PostR", "Box", "Kerb", [half, height / 2, z], [0.8, height, 0.8]),
            mesh("Beam", "Box", STEEL, [0, height, z], [2 * half + 0.8, 0.8, 0.8])]


def hammer_gate():
    """A hammer slamming down on the left half of the road at z 15 (its head, the first child of
    Hammer, winds up 10 m and slams back), its sound zone at z 2 and the stop zone at z 28. The
    head pushes what it hits (a kinematic body); a car keeping to the middle or right passes."""
    # Hammer is rolled so that its local -x points up: the wind-up to x -10 lifts the head.
    head = node("Head", [{"type": "Rigidbody", "isKinematic": True, "mass": 500},
                         {"type": "BoxCollider", "size": [3, 3.4, 2.4]}], [
        mesh("Block", "Box", RED, [0, 0, 0], [3, 3.4, 2.4]),
        mesh("Handle", "Box", DARK, [-5, 0, 0], [7, 0.5, 0.5])])
    smoke = node("Smoke", [{"type": "ParticleSystem", "style": "Smoke", "playOnAwake": True, "looping": False,
                            "duration": 1, "emissionRate": 0, "burstCount": 40, "maxParticles": 60,
                            "startLifetime": 1.4, "startSpeed": 3, "startSize": 1.2, "endSizeScale": 2.5,
                            "shapeRadius": 1.5, "coneAngle": 70, "randomSeed": 17}], position=[1.4, 0, 0],
                 rotation=[0, 0, 90])
    hammer = node("Hammer", [{"type": "ThorsHammer", "time": 0.8, "obj1": {"path": "./SoundZone", "component": "hammersound"}}],
                  [head, smoke], position=[-3, 1.55, 15], rotation=[0, 0, -90])
    return node("HammerGate", [], [
        volume("SoundZone", [ROAD, 4, 2], 2, [{"type": "hammersound"}]),
        hammer,
        volume("StopZone", [ROAD, 4, 2], 28, [{"type": "stophammersound",
                                                     "hammersoundobj": {"path": "./SoundZone", "component": "hammersound"}}]),
        node("Frame", [], gate_frame(15, 14)),
        mesh("Anvil", "Box", STEEL, [-3, 0.01, 15], [3.4, 0.02, 3]),
    ])


def bridge_ride():
    """A ride across 60 m: the car entering at z 3 is carried under a rolling ball pushed along
    the bridge and handed back at z 56. The ball rolls in a narrow deck along the middle; the
    bridge camera films from the left."""
    length = 60
    ball = node("Sphere", [
        {"type": "Rigidbody", "mass": 60, "drag": 2, "angularDrag": 0.2, "constraints": 112},
        {"type": "SphereCollider", "radius": 1},
        {"type": "ConstantForce", "relativeForce": [0, 0, 3000], "enabled": False},
    ], [mesh("Ball", "Sphere", "Checker", scale=2, components=[{"type": "BasicRotate"}]),
        # The bridge camera rides with the ball (whose turn is frozen), behind and to the left.
        node("BridgeCamera", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 800, "depth": 1}],
             position=[-7, 4.5, -9], rotation=[18, 38, 0], active=False)], position=[0, 1.02, 7])
    deck = mesh("Deck", "Box", "Concrete", [0, -0.08, length / 2], [4, 0.2, length], components=[
        {"type": "BoxCollider", "size": [1, 1, 1]}])
    rails = [mesh(f"Rail{side}", "Box", YELLOW, [side * 2.2, 0.3, length / 2], [0.2, 0.6, length])
             for side in (-1, 1)]
    force = {"path": "./Sphere", "component": "ConstantForce"}
    cam = "./Sphere/BridgeCamera"
    return node("BridgeRide", [], [
        volume("BridgeStart", [ROAD, 4, 2], 3, [{"type": "Bridge", "Sphere": {"path": "./Sphere", "component": "Rigidbody"},
                                                        "bridgeCamera": cam, "sphereConstantForce": force}]),
        ball, deck, *rails,
        volume("BridgeEnd", [ROAD, 4, 2], length - 4, [{"type": "BridgeEnd", "bridgeCamera": cam,
                                                               "sphereConstantForce": force}]),
    ])


def slab(name, length, material="Checker", z=None):
    """A deck 3 cm proud of the road it lies on."""
    return mesh(name, "Box", material, [0, -0.22, length / 2 if z is None else z], [ROAD, 0.5, length],
                components=[{"type": "BoxCollider", "size": [1, 1, 1]}])


def tilting_piece():
    """24 m of road that tilts 8 degrees to the right under the car, overshooting and settling.
    The volume (the piece's child) reacts to the car; the piece turns about its middle."""
    length = 24
    piece = node("Piece", [], [
        mesh("Deck", "Box", "Checker", [0, -0.22, 0], [ROAD, 0.5, length], components=[{"type": "BoxCollider", "size": [1, 1, 1]}]),
        volume("TiltVolume", [ROAD, 4, 3], -length / 2 + 3,
               [{"type": "TrackAdjustmentRotate", "newRotation": [0, 0, -8], "speednewRotation": 0.6, "isEase": True}]),
    ], position=[0, 0, length / 2])
    return node("TiltingPiece", [], [piece])


def moving_piece():
    """20 m of road that waits a metre back and slides into its place as the car comes."""
    length = 20
    # The piece rests at the volume's own spot (local 0); its deck reaches from z 4 to 24. Woken,
    # it waits at local z -1.
    road = node("Piece", [], [slab("Deck", length, "Checker", z=4 + length / 2)])
    return node("MovingPiece", [], [
        volume("Approach", [ROAD, 4, 2], 0, [{"type": "TrackAdjustmentPosition", "speedGoDown": 0.25}], [road]),
    ])


def car_turner():
    """A volume over the road at z 2 that turns the car to the angles of RotatePlayer (world
    angles: set newRotation to the heading wanted where it is placed)."""
    return node("CarTurner", [], [
        volume("Turner", [ROAD, 4, 2], 2, [{"type": "RotatePlayer", "newRotation": [0, 0, 0], "time": 1}]),
        mesh("Arrow", "Box", YELLOW, [0, 0.02, 2], [3, 0.04, 1]),
    ])


def switch():
    """A barrier across the road at z 16 that drops away when anything drives into the volume at z 2."""
    barrier = node("Barrier", [], [mesh("Bar", "Box", "Kerb", [0, 1.2, 14], [ROAD - 4, 0.4, 0.4],
                                        components=[{"type": "BoxCollider", "size": [1, 1, 1]}]),
                                   mesh("Light", "Sphere", RED, [0, 2, 14], [0.6, 0.6, 0.6])])
    return node("Switch", [], [volume("Trigger", [ROAD, 4, 2], 2, [{"type": "SetObject", "ActiveState": False}],
                                      [barrier])])


def swinger():
    """A block sliding from side to side over the road at z 10, 4 m either way, high enough for a
    car on the road to pass under it (a jumping one may meet it)."""
    block = mesh("Block", "Box", RED, [0, 4, 10], [2, 3, 2], components=[
        {"type": "Rigidbody", "isKinematic": True, "mass": 200},
        {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "LeftRightMove", "delta": 4, "Xspeed": 1.2}])
    return node("Swinger", [], [block])


def rocker():
    """A beam rocking over the road at z 10 and a pulsing post beside it."""
    beam = mesh("Beam", "Box", YELLOW, [0, 5, 10], [ROAD, 0.5, 0.8], components=[
        {"type": "LeftRightRotate", "delta": 25, "Zspeed": 1.5}])
    post = mesh("Pulser", "Cylinder", STEEL, [ROAD / 2 + 2, 2, 10], [1, 2, 1], components=[
        {"type": "LeftRightScale", "delta": 0.4, "Xspeed": 3, "Zspeed": 3}])
    return node("Rocker", [], [beam, post])


def scrolling_arrows():
    """Arrow strips on the road from z 0 to 16 (their shared material scrolls) and a sign above."""
    strips = [mesh(f"Strip{i}", "Box", "ArrowStrip", [x, 0.02, 8], [2, 0.02, 16],
                   components=[{"type": "MovingArrow", "scrollSpeedX": 0, "scrollSpeedY": -1.5}] if i == 0 else [])
              for i, x in enumerate((-3.5, 3.5))]
    sign = mesh("Sign", "Box", "ArrowSign", [0, 6.5, 16], [8, 1.6, 0.2],
                components=[{"type": "MovingOffSetY", "scrollSpeed": 0.5, "arrows": "ArrowSign"}])
    return node("ScrollingArrows", [], strips + [sign] + gate_frame(16, 6))


def windmill():
    """A windmill beside the road at z 10: blades turning about its right axis, a lamp on a
    blade that keeps its orientation, and a vane kept level."""
    blades = node("Blades", [{"type": "BasicRotate"}], [
        mesh("BladeA", "Box", WHITE, [0, 0, 0], [0.4, 8, 0.6]),
        mesh("BladeB", "Box", WHITE, [0, 0, 0], [0.4, 0.6, 8]),
        node("Lamp", [{"type": "LockRotation"}], [mesh("Bulb", "Box", YELLOW, [0, 0, 0], [0.6, 0.6, 0.6])], position=[0, 4, 0]),
    ], position=[-0.6, 9, 0], rotation=[0, 90, 0])
    vane = node("Vane", [{"type": "BoundRotation", "z": True}], [mesh("Fin", "Box", RED, [0, 0, -1], [0.1, 0.8, 2])],
                position=[0, 11.5, 0], rotation=[0, 0, 15])
    tower = mesh("Tower", "Cylinder", "Concrete", [0, 4.5, 0], [1.4, 4.5, 1.4])
    return node("Windmill", [], [node("Mill", [], [tower, blades, vane], position=[-ROAD / 2 - 5, 0, 10])])


def clouds():
    """A bank of cloud over the road from z 0 to 20; it fades away once something drives in."""
    puffs = [mesh(f"Puff{i}", "Sphere", "Cloud", [x, y, z], [s, s * 0.6, s])
             for i, (x, y, z, s) in enumerate(((-4, 3, -6, 6), (1, 3.5, -2, 7), (4.5, 2.8, 3, 6), (-1.5, 3.2, 7, 6.5)))]
    return node("Clouds", [], [volume("CloudBank", [ROAD, 6, 20], 10,
                                      [{"type": "Clouds", "startingAlphaValue": 0.85, "cloudsMaterial": "Cloud"}], puffs)])


def football():
    """A light ball on the road at z 5; the car kicks it."""
    return node("Football", [], [mesh("Ball", "Sphere", WHITE, [0, 0.6, 5], 1.2, components=[
        {"type": "Rigidbody", "mass": 3, "drag": 0.1, "angularDrag": 0.3},
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Football"}])])


def propeller_plane():
    """A propeller plane flying a loop 30 m up around the road, its propeller blurred."""
    prop = mesh("Prop", "Box", DARK, [0, 0, 1.9], [0.1, 2.4, 0.2], active=False)
    # Spun about its own x axis, which the turn lays along the fuselage.
    blur = mesh("PropBlured", "Sphere", {"shader": "Unlit", "blend": "Transparent", "color": [0.8, 0.8, 0.85, 0.35]},
                [0, 0, 1.95], [0.05, 2.4, 2.4], rotation=[0, 90, 0])
    body = [mesh("Fuselage", "Capsule", YELLOW, [0, 0, 0], [1, 2, 1], rotation=[90, 0, 0]),
            mesh("Wing", "Box", RED, [0, 0, 0.3], [7, 0.15, 1.2]),
            mesh("Tail", "Box", RED, [0, 0.5, -1.7], [2.4, 0.1, 0.6])]
    plane = node("Plane", [{"type": "Plane", "prop": "./Plane/Prop", "propBlured": "./Plane/PropBlured", "engenOn": True}],
                 body + [prop, blur], position=[0, 30, -30])
    points = [(-30, 30, 0), (0, 32, 60), (30, 30, 120), (0, 28, 180), (-30, 30, 120), (0, 32, 60)]
    waypoints = [node(f"Waypoint{i}", [], position=list(p)) for i, p in enumerate(points)]
    return node("PropellerPlane", [{"type": "TrafficAIRealisticAir", "Duration": 24, "Object": "./Plane",
                                     "wayPoints": [f"./Waypoints/Waypoint{i}" for i in range(len(points))]}],
                [plane, node("Waypoints", [], waypoints)])


def rising_ship():
    """A ship rising slowly beside the road at z 10, a beacon riding with it."""
    ship = node("Ship", [{"type": "MoveUpwards", "speed": 0.6}], [
        mesh("Hull", "Sphere", STEEL, [0, 0, 0], [5, 1.4, 5]),
        mesh("Dome", "Sphere", "Glass", [0, 0.7, 0], [2, 1.2, 2])], position=[ROAD / 2 + 8, 3, 10])
    beacon = node("Beacon", [{"type": "MoveWithSpaceShip", "spaceShipPosition": "./Ship"}],
                  [mesh("Light", "Sphere", {"shader": "Unlit", "color": [0.3, 1, 0.5, 1]}, [0, 1.6, 0], 0.5)])
    return node("RisingShip", [], [ship, beacon])


def lightning_storm():
    """Lightning beside the road: a bolt from the sky and the flash of the whole scene, then thunder."""
    zig = [(0, 40), (2, 34), (-1, 28), (2.5, 20), (0, 12), (1.5, 4)]
    parts = []
    for i in range(len(zig) - 1):
        (x0, y0), (x1, y1) = zig[i], zig[i + 1]
        length = math.hypot(x1 - x0, y1 - y0)
        roll = -math.degrees(math.atan2(x1 - x0, y0 - y1))
        parts.append(mesh(f"Bolt{i}", "Box", BOLT, [(x0 + x1) / 2, (y0 + y1) / 2, 0], [0.35, length, 0.35], rotation=[0, 0, roll]))
    flash = node("Flash", [{"type": "SceneFlash", "intensity": 0.9, "decay": 2.5}], parts, position=[-ROAD / 2 - 25, 0, 30],
                 active=False)
    return node("LightningStorm", [
        {"type": "Lightning", "lightning": "./Flash", "Thunder": THUNDER, "offMin": 5, "offMax": 30},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.9},
    ], [flash])


def television():
    """A television on a stand beside the road at z 6: the film plays on devices with the memory
    for it, the still picture shows on the others."""
    screen = [mesh("VideoTv", "Quad", "TvScreen", [0, 0, -0.26], [5.6, 3.2, 1], rotation=[0, 180, 0],
                   components=[{"type": "TextureSheetAnimation", "columns": 4, "rows": 4, "framesPerSecond": 8}]),
              mesh("ImageTv", "Quad", "TvStill", [0, 0, -0.26], [5.6, 3.2, 1], rotation=[0, 180, 0], active=False)]
    tv = node("Tv", [{"type": "tvonoff", "videotv": "./Tv/Screen/VideoTv", "imagetv": "./Tv/Screen/ImageTv"}], [
        mesh("Cabinet", "Box", DARK, [0, 0, 0], [6.4, 4, 0.5]),
        node("Screen", [], screen),
        mesh("Stand", "Box", STEEL, [0, -3.5, 0.4], [0.6, 3, 0.6]),
    ], position=[ROAD / 2 + 5, 5.5, 6], rotation=[0, -35, 0])
    return node("Television", [], [tv])


TEMPLATES = {
    "HammerGate": (hammer_gate, 30), "BridgeRide": (bridge_ride, 60), "TiltingPiece": (tilting_piece, 24),
    "MovingPiece": (moving_piece, 24), "CarTurner": (car_turner, 4), "Switch": (switch, 16), "Swinger": (swinger, 12),
    "Rocker": (rocker, 12), "ScrollingArrows": (scrolling_arrows, 16), "Windmill": (windmill, 12), "Clouds": (clouds, 20),
    "Football": (football, 6), "PropellerPlane": (propeller_plane, 180), "RisingShip": (rising_ship, 12),
    "LightningStorm": (lightning_storm, 30), "Television": (television, 8),
}


def document(name):
    build, length = TEMPLATES[name]
    root = build()
    doc = (build.__doc__ or "").strip().replace("\n    ", " ")
    return {"comment": f"{name}: {doc} Reaches {length} m along the road (generated by "
                       "tools/scenegen/hazard_templates.py).", "objects": [root]}


def main(argv):
    template_files.write(argv, OUT, TEMPLATES, document)


if __name__ == "__main__":
    main(sys.argv)
