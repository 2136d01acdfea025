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
import levels  # noqa: E402
from track import Track, node  # noqa: E402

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
    "levels": (2, [("levels", levels.names("levels")), ("difficult", levels.names("difficult"))]),
    "freestunt": (3, [("freestunt", levels.names("freestunt"))]),
    "race": (4, [("race", levels.names("race"))]),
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


def build_level(lvl):
    """The level root: the game's TrackBuilder makes the road, railings, failure volumes, finish
    volume and everything the layout places along the road from the layout file when the level
    loads, and moves the start point, the finish point (children 0 car spot, 1 dancer spot,
    2 camera spot) and the finish camera to where its road puts them."""
    kids = [
        node("StartPoint"),
        node("FinishPoint", children=[node("CarSpot"), node("DancerSpot"), node("CameraSpot")]),
        node("FinishCamera", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 400}], active=False),
    ]
    builder = {"type": "TrackBuilder", "layout": f"levels/{lvl.name}.json", "parkedHeight": cars.parked_height()}
    return node(lvl.root_name, [builder], kids, active=False)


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
        # Plays on waking, so the track starts again each time the level switches its music
        # back on (after the silent start, a pause, ...); MusicManager picks the track.
        node("Music", children=[node("Player", [{"type": "AudioSource", "playOnAwake": True, "loop": True,
                                                 "volume": 0.5}])]),
        node("Sound", children=[node("Effects", [{"type": "AudioSource", "playOnAwake": False}])]),
    ])


def driving_camera():
    return node(CAMERA, [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": FAR_CLIP},
        # Over the roof of whichever car, the car in the lower third and the road ahead above it.
        {"type": "ChaseCamera", "distance": 6.5, "height": 1.3, "lookAtHeight": 1.0, "aboveRoof": True,
         "carScreenHeight": -0.5},
    ], position=[0, 3, -7])


def build_scene(scene, modules):
    build_index, modes = SCENES[scene]
    level_manager = {"type": "LevelManager", "isOpenWorld": scene == "freestunt"}
    car_manager = {"type": "CarManager"}
    objects = [
        # The centre-line driver: off unless the scene, `--bot` or the menu's attract mode
        # switches it on (the attract mode also ends the demo on any input).
        node(MANAGERS, [level_manager, car_manager, {"type": "CheckPointManager"}, {"type": "TrackBot"},
                        {"type": "AttractMode"}]),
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


SHARED = "shared"  # folder beside the scene files for content every gameplay scene holds alike


def share(scenes):
    """Content gameplay scenes hold alike (the cars, sound, the finish dancer, the HUD and panels
    that do not differ) is written once under shared/ and included: the root objects and the
    canvas's children that come out the same in at least two scenes. A scene whose copy differs
    (the race's result panels carry its own line) keeps its copy inline."""
    shared = {}

    def by_name(objs):
        return {o["name"]: o for o in objs if "name" in o}

    def alike(objs_by_scene):
        """The scenes (by position) holding the most common version, if two or more do."""
        groups = {}
        for i, o in enumerate(objs_by_scene):
            # An include inside would be read from shared/ instead of beside the scene.
            if o is not None and '"include"' not in json.dumps(o):
                groups.setdefault(json.dumps(o, sort_keys=True), []).append(i)
        best = max(groups.values(), key=len, default=[])
        return set(best) if len(best) >= 2 else set()

    names = list(scenes)
    roots = [by_name(sc["objects"]) for sc in scenes.values()]
    root_users, ui_users = {}, {}
    for name in roots[0]:
        if name != CANVAS and (users := alike([r.get(name) for r in roots])):
            root_users[name] = users
            shared[f"{name}.json"] = roots[min(users)][name]
    canvases = [r.get(CANVAS) for r in roots]
    if all(canvases):
        kids = [by_name(c.get("children", [])) for c in canvases]
        for name in kids[0]:
            if users := alike([k.get(name) for k in kids]):
                ui_users[name] = users
                shared[f"{CANVAS}{name}.json"] = kids[min(users)][name]
    for i, scene in enumerate(names):
        sc = scenes[scene]
        sc["objects"] = [{"include": f"{SHARED}/{o['name']}.json"} if i in root_users.get(o.get("name"), ()) else o
                         for o in sc["objects"]]
        for o in sc["objects"]:
            if o.get("name") == CANVAS:
                o["children"] = [{"include": f"{SHARED}/{CANVAS}{c['name']}.json"}
                                 if i in ui_users.get(c.get("name"), ()) else c for c in o.get("children", [])]
    return shared


def write_json(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(path))


def main(argv):
    out_dir = os.path.join(ASSETS, "scenes")
    if len(argv) > 1:
        out_dir = argv[1]  # e.g. a temp folder, to compare with the committed files
    modules = features.load()
    scenes = {scene: build_scene(scene, modules) for scene in SCENES}
    shared = share(scenes)
    shared_dir = os.path.join(out_dir, SHARED)
    os.makedirs(shared_dir, exist_ok=True)
    for f in os.listdir(shared_dir):
        if f.endswith(".json") and f not in shared:
            os.remove(os.path.join(shared_dir, f))  # no longer shared
    for name, obj in sorted(shared.items()):
        write_json(os.path.join(shared_dir, name), {"objects": [obj]})
    for scene, doc in scenes.items():
        write_json(os.path.join(out_dir, scene + ".json"), doc)


if __name__ == "__main__":
    main(sys.argv)
