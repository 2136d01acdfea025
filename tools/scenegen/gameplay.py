"""Writes the gameplay scenes: assets/scenes/levels.json (build index 2, levels and difficult
modes), freestunt.json (3) and race.json (4).

The base of every scene (managers, player cars, cameras, HUD, panels, the test levels from
assets/levels/) is built here; features add their own content through the modules in
tools/scenegen/features/ (see README.md). The output is deterministic: run it again after any
change to a module or a layout and commit the scene files with it.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cars  # noqa: E402
import features  # noqa: E402
import hud  # noqa: E402
from track import Track, build_road, node  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

MANAGERS = "Managers"
CANVAS = "Canvas"
CARS = "Cars"
CAMERA = "DrivingCamera"
LEVEL_ROOTS = "Level/LevelRoots"
# The driving camera's own reach; the level controller narrows it to 400 on level 2 of a mode.
FAR_CLIP = 1000

# Scene name -> (build index, [(mode, layout files in level order)]).
SCENES = {
    "levels": (2, [("levels", ["level1_flat", "level2_ramp", "level3_gap"]),
                   ("difficult", ["difficult1_flat", "difficult2_ramp", "difficult3_gap"])]),
    "freestunt": (3, [("freestunt", ["freestunt_ground"])]),
    "race": (4, [("race", ["race1"])]),
}
# The LevelManager arrays each mode fills.
MODE_FIELDS = {
    "levels": ("levels", "endPoints", "endPointCameras"),
    "difficult": ("dlevels", "dendPoints", "dendPointCameras"),
    "race": ("levels", "endPoints", "endPointCameras"),
    "freestunt": (None, None, None),
}
MUSIC = ["sunny_drive", "night_circuit", "stunt_funk", "coastal_cruise", "turbo_rush", "desert_jump", "sky_ramps"]
ROOT_PREFIX = {"levels": "Level", "difficult": "Difficult", "freestunt": "FreeStunt", "race": "Race"}


def find_in(objects, path):
    """The object dict at a slash path among `objects` (first match per name), or None."""
    parts = path.split("/")
    level = objects
    found = None
    for p in parts:
        found = next((o for o in level if o.get("name") == p), None)
        if found is None:
            return None
        level = found.setdefault("children", [])
    return found


class SceneContext:
    """What a feature module's scene(ctx) hook sees; see README.md."""

    def __init__(self, scene, build_index, objects, level_manager, car_manager):
        self.scene = scene
        self.build_index = build_index
        self.objects = objects
        self.level_manager = level_manager
        self.car_manager = car_manager
        self.canvas_path = CANVAS
        self.hud_path = hud.HUD_PATH
        self.managers_path = MANAGERS
        self.player_path = CARS
        self.car_paths = [f"{CARS}/{c['name']}" for c in cars.CARS]
        self.camera_path = CAMERA
        self.level_roots_path = LEVEL_ROOTS
        self.levels = []

    def add(self, o):
        self.objects.append(o)
        return o

    def add_ui(self, o):
        self.find(CANVAS).setdefault("children", []).append(o)
        return o

    def find(self, path):
        o = find_in(self.objects, path)
        if o is None:
            raise KeyError(f"{self.scene}: no object at \"{path}\"")
        return o

    def component(self, path, type_name):
        """The first component of a type on the object at path (KeyError if none)."""
        for c in self.find(path).get("components", []):
            if c["type"] == type_name:
                return c
        raise KeyError(f"{self.scene}: no {type_name} on \"{path}\"")

    @staticmethod
    def ref(path, component=None):
        return {"path": path, "component": component} if component else path


class LevelContext:
    """What a feature module's level(ctx, lvl) hook sees; see README.md."""

    def __init__(self, ctx, mode, number, name, layout):
        self.ctx = ctx
        self.mode = mode
        self.number = number
        self.name = name
        self.layout = layout
        self.track = Track(layout)
        self.root_name = f"{ROOT_PREFIX[mode]}{number}"
        self.root_path = f"{LEVEL_ROOTS}/{self.root_name}"
        self.start_s = self.track.start_s
        self.finish_s = self.start_s + float(layout["finish"]) if "finish" in layout else self.track.length - 10
        self.finish_path = f"{self.root_path}/FinishPoint"
        self.finish_camera_path = f"{self.root_path}/FinishCamera"
        self.start_path = f"{self.root_path}/StartPoint"
        self.difficulty = layout.get("difficulty", 1)

    def add(self, o):
        self.ctx.find(self.root_path).setdefault("children", []).append(o)
        return o

    def find(self, path):
        return self.ctx.find(path)


def load_layout(name):
    with open(os.path.join(ASSETS, "levels", name + ".json")) as f:
        return json.load(f)


CAMERA_SPOT = [-8, 4, 20]  # from the finish point: left of the road, past the line, raised
CAR_PAST_LINE = 6  # metres along the road from the finish line to where the car is parked
DANCER_BESIDE = (2.8, 1.5)  # the dancer: to the car's right, a little ahead


def local_to_world(origin, heading, local):
    """A point given in the frame of an object at origin turned by heading (degrees about y)."""
    h = math.radians(heading)
    x, y, z = local
    return [origin[0] + x * math.cos(h) + z * math.sin(h), origin[1] + y, origin[2] - x * math.sin(h) + z * math.cos(h)]


def world_to_local(origin, heading, world):
    """The inverse of local_to_world."""
    h = math.radians(heading)
    dx, dy, dz = world[0] - origin[0], world[1] - origin[1], world[2] - origin[2]
    return [dx * math.cos(h) - dz * math.sin(h), dy, dx * math.sin(h) + dz * math.cos(h)]


def aim(frm, to):
    """[pitch, yaw] in degrees that turn a camera at frm to look at to (pitch > 0 looks down)."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return math.degrees(math.atan2(-dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz))


def finish_spots(t, finish_s):
    """The finish point's children, in its frame: the car parked on the road past the line with
    its wheels on the road top, the dancer standing on the road beside it, and the camera spot
    off the left edge looking at the two."""
    fpos, fheading = t.at(finish_s)
    car_s = min(finish_s + CAR_PAST_LINE, t.length - 3)
    car, car_heading = t.at(car_s)
    ahead, _ = t.at(min(car_s + 1, t.length))
    behind, _ = t.at(car_s - 1)
    slope = math.degrees(math.atan2(ahead[1] - behind[1], math.hypot(ahead[0] - behind[0], ahead[2] - behind[2])))
    side, forward_by = DANCER_BESIDE
    dancer, dancer_heading = t.at(min(car_s + forward_by, t.length))
    h = math.radians(dancer_heading)
    dancer = [dancer[0] + math.cos(h) * side, dancer[1], dancer[2] - math.sin(h) * side]
    camera = local_to_world(fpos, fheading, CAMERA_SPOT)
    look = [(car[0] + dancer[0]) / 2, (car[1] + dancer[1]) / 2 + 1, (car[2] + dancer[2]) / 2]
    pitch, yaw = aim(camera, look)
    _, dancer_yaw = aim(dancer, camera)  # the dancer faces the camera
    parked = [car[0], car[1] + cars.parked_height(), car[2]]
    return [
        node("CarSpot", position=world_to_local(fpos, fheading, parked),
             rotation=[0.0 - slope, car_heading - fheading, 0]),
        node("DancerSpot", position=world_to_local(fpos, fheading, dancer), rotation=[0, dancer_yaw - fheading, 0]),
        node("CameraSpot", position=CAMERA_SPOT, rotation=[pitch, yaw - fheading, 0]),
    ]


def build_level(lvl):
    """The level root: road, start pose, finish point and camera, the finish and fail volumes."""
    t = lvl.track
    kids = [node("Road", children=build_road(t))]
    pos, heading = t.at(lvl.start_s)
    kids.append(node("StartPoint", position=[pos[0], pos[1] + 0.6, pos[2]], rotation=[0, heading, 0]))

    fpos, fheading = t.at(lvl.finish_s)
    # Finish point: 0 car spot, 1 dancer spot, 2 camera spot (see finish_spots).
    kids.append(node("FinishPoint", [], finish_spots(t, lvl.finish_s), position=fpos, rotation=[0, fheading, 0]))
    # The finish camera comes on high behind the line and flies round to the camera spot.
    kids.append(node("FinishCamera", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 400}], active=False,
                     position=local_to_world(fpos, fheading, [0, 8, -14]), rotation=[25, fheading, 0]))
    kids.append(node("Finish", [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
                                {"type": "LevelClear"}],
                     position=[fpos[0], fpos[1] + 3, fpos[2]], rotation=[0, fheading, 0],
                     scale=[t.width + 4, 6, 3]))
    lo, hi = t.bounds()
    margin = 60
    kids.append(node("FailZone", [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
                                  {"type": "FailureTrigger"}],
                     position=[(lo[0] + hi[0]) / 2, lo[1] - 12, (lo[2] + hi[2]) / 2],
                     scale=[hi[0] - lo[0] + 2 * margin, 4, hi[2] - lo[2] + 2 * margin]))
    return node(lvl.root_name, children=kids, active=False)


def environment(scene):
    sky = {"levels": "SkyDay", "freestunt": "SkySunset", "race": "SkyDay"}[scene]
    return node("Environment", [{"type": "RenderEnvironment", "skybox": sky, "ambientLight": [0.45, 0.47, 0.52]}], [
        node("Sun", [{"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True}],
             rotation=[50, -30, 0]),
    ])


def audio():
    return node("Audio", [{
        "type": "SoundManager", "music": "Audio/Music", "sound": "Audio/Sound",
        "mainAudioSource": "Audio/Sound/Effects",
        "audioClips": [f"audio/{e}.wav" for e in hud.EFFECTS],
    }, {"type": "MusicManager", "Music": [f"audio/music/{t}.wav" for t in MUSIC], "MusicPlayer": "Audio/Music/Player"}], [
        node("Music", children=[node("Player", [{"type": "AudioSource", "playOnAwake": False, "loop": True,
                                                 "volume": 0.5}])]),
        node("Sound", children=[node("Effects", [{"type": "AudioSource", "playOnAwake": False}])]),
    ])


def driving_camera():
    return node(CAMERA, [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": FAR_CLIP},
        {"type": "ChaseCamera", "distance": 6.5, "height": 1.3, "lookAtHeight": 1.0},
    ], position=[0, 3, -7])


def build_scene(scene, modules):
    build_index, modes = SCENES[scene]
    level_manager = {"type": "LevelManager", "isOpenWorld": scene == "freestunt"}
    car_manager = {"type": "CarManager"}
    objects = [
        node(MANAGERS, [level_manager, car_manager, {"type": "CheckPointManager"}]),
        audio(),
        environment(scene),
        driving_camera(),
        cars.cars_root(CARS),
        node("Level", children=[node("LevelRoots")]),
        hud.canvas(scene),
    ]
    ctx = SceneContext(scene, build_index, objects, level_manager, car_manager)
    cars.wire(ctx)
    hud.wire(ctx)

    for mode, names in modes:
        roots_field, points_field, cams_field = MODE_FIELDS[mode]
        for number, name in enumerate(names, 1):
            lvl = LevelContext(ctx, mode, number, name, load_layout(name))
            ctx.find(LEVEL_ROOTS)["children"].append(build_level(lvl))
            ctx.levels.append(lvl)
            if roots_field:
                level_manager.setdefault(roots_field, []).append(lvl.root_path)
                level_manager.setdefault(points_field, []).append(lvl.finish_path)
                level_manager.setdefault(cams_field, []).append(lvl.finish_camera_path)
    if scene == "freestunt":
        # The free ride has no level choice: its ground is always shown.
        ctx.find(ctx.levels[0].root_path).pop("active", None)

    for m in modules:
        if hasattr(m, "scene"):
            m.scene(ctx)
    for lvl in ctx.levels:
        for m in modules:
            if hasattr(m, "level"):
                m.level(ctx, lvl)
    return {"name": scene, "objects": objects}


def main(argv):
    out_dir = os.path.join(ASSETS, "scenes")
    if len(argv) > 1:
        out_dir = argv[1]  # e.g. a temp folder, to compare with the committed files
    modules = features.load()
    for scene in SCENES:
        path = os.path.join(out_dir, scene + ".json")
        with open(path, "w") as f:
            json.dump(build_scene(scene, modules), f, indent=1)
            f.write("\n")
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main(sys.argv)
