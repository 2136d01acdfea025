"""Writes the intro templates: assets/templates/intro/<Name>.json, the content of how a level
begins, shared by every level that uses it. The game's track builder places them from each
level's own road (its layout's "intro": countdown, short or garage): the set at the car's
start, the intro cameras along the road (src/track/TrackIntro.cpp), and the countdown's times
moved on past any intro or the race's opponent search.

- Countdown: the level's countdown carrier; its clip switches its `StartUpCamera` presenter on
  and calls the three-two-one steps and the start of play. The graphics live on the gameplay
  canvas (features/intro.py).
- ShortIntro: the short camera intro with its own one-two-three-go screens and skip button,
  and the hand-over to play when it ends.
- GarageIntro: the long garage intro: the garage, the car lifters, the mechanic, the intro
  screens (title, skip, fast forward, the tutorial that closes itself) and four cameras.

References inside a template start at its own root ("./Child"); the rest name the gameplay
scenes' shared objects (Managers, DrivingCamera, Canvas/...). Run
`python3 tools/scenegen/intro_templates.py` (optionally with an output folder) after a change
here and commit the files; tests/track/TrackIntroTest.cpp checks they are current.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import template_files  # noqa: E402
from track import node  # noqa: E402
from ui import above_banner, button, call, image, obj, rect, text  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "templates", "intro"))
MANAGERS = "Managers"
CANVAS = "Canvas"
HUD = "Canvas/GamePlayPanel"
DRIVING = "Canvas/DrivingCanvas"
CAMERA = "DrivingCamera"
PANEL = "Canvas/StartCountDownPanel"
GOLD = [1, 0.85, 0.2, 1]
SHORT_LENGTH = 4.8
INTRO_CAMERA_DEPTH = 5  # drawn over the driving camera while shown


def key(t, v):
    return {"t": round(t, 3), "v": v}


def countdown():
    """The countdown from the moment its level comes on; the builder moves its times on."""
    steps = [(0.6, "PlaySoundThree"), (1.6, "PlaySoundTwo"), (2.6, "PlaySoundOne"), (3.6, "StartGame")]
    clip = {
        "name": "Countdown",
        # The presenter is off at load, so the level controller's own start of play finds no
        # countdown yet and the panel stays up until the countdown's go.
        "tracks": [{"path": "Presenter", "property": "active", "keys": [key(0, False), key(0.1, True)]}],
        "events": [dict(call("./Presenter", "StartUpCamera", m), t=t) for t, m in steps],
    }
    presenter = node("Presenter", [{
        "type": "StartUpCamera",
        "threeImage": f"{PANEL}/Three", "twoImage": f"{PANEL}/Two", "oneImage": f"{PANEL}/One", "goImage": f"{PANEL}/Go",
        "StartCountDownPanel": PANEL,
    }], active=False)
    return node("Countdown", [{"type": "Animation", "clip": clip}], [presenter])


def intro_camera(name):
    """Placed by the track builder along the level's road."""
    return node(name, [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400, "depth": INTRO_CAMERA_DEPTH}],
                active=False)


def intro_canvas(children):
    return node("IntroCanvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 5},
                                rect(stretch=True)], children)


def short_intro():
    """The short intro: three views of the car counting down to GO, then play."""
    ui = "./IntroCanvas"
    skip = button("SkipIntro", "SKIP", (-140, above_banner(80)), [call(MANAGERS, "LevelManager", "SkipOpening")],
                  size=(220, 80), anchor=(1, 0), font=34)

    # Each number screen is a full-screen layer, with the skip button on it, so the button goes
    # with the last number.
    def screen(name, caption, with_skip=True):
        kids = [obj("Label", [rect((0, 0), (600, 320)), text(caption, 240, GOLD)])]
        if with_skip:
            kids.append(dict(skip))
        return obj(name, [rect(stretch=True)], kids, active=False)

    cutscene = node("ShortIntro", [{
        "type": "firstmodestartcutscene",
        "camera1": "./IntroCamera1", "camera2": "./IntroCamera2", "camera3": "./IntroCamera3",
        # The intro's last view is the driving camera itself.
        "camera4": CAMERA,
        "canvas1": HUD, "canvas2": DRIVING,
        # The cutscene's steps show `one`, `two`, `three` in turn: the first step carries the
        # 3 so the intro counts down to GO.
        "one": f"{ui}/Three", "two": f"{ui}/Two", "three": f"{ui}/One", "GO": f"{ui}/GO",
        "music": "Audio/Music", "sound": "Audio/Sound",
    }])
    # A level without the countdown still hands over to play (and back to normal speed).
    handover = node("Handover", [{"type": "Animation", "clip": {
        "name": "Handover", "events": [dict(call(MANAGERS, "LevelManager", "StartGame"), t=SHORT_LENGTH)]}}])
    # The cutscene switches its own object off at its last view, so the screens and cameras
    # stand beside it rather than under it.
    return node("Intro", [], [
        intro_canvas([screen("One", "1"), screen("Two", "2"), screen("Three", "3"), screen("GO", "GO!", False)]),
        cutscene, intro_camera("IntroCamera1"), intro_camera("IntroCamera2"), intro_camera("IntroCamera3"), handover,
    ])


def figure(name, material, position, heading, children=()):
    """A standing figure of primitives (about 1.8 m): legs, body, arms, head."""
    part = lambda n, mesh, mat, pos, scale, rot=None: node(  # noqa: E731
        n, [{"type": "MeshRenderer", "mesh": mesh, "material": mat}], position=pos, scale=scale, rotation=rot)
    body = node("Body", [], [
        part("Torso", "Box", material, [0, 1.2, 0], [0.5, 0.6, 0.28]),
        part("Head", "Sphere", "CarYellow", [0, 1.72, 0], 0.3),
        node("ArmL", [], [part("Sleeve", "Capsule", material, [0, -0.3, 0], [0.14, 0.32, 0.14])],
             position=[-0.34, 1.45, 0]),
        node("ArmR", [], [part("Sleeve", "Capsule", material, [0, -0.3, 0], [0.14, 0.32, 0.14])],
             position=[0.34, 1.45, 0]),
        part("LegL", "Capsule", "Tyre", [-0.13, 0.45, 0], [0.16, 0.45, 0.16]),
        part("LegR", "Capsule", "Tyre", [0.13, 0.45, 0], [0.16, 0.45, 0.16]),
    ])
    return node(name, [], [body, *children], position=position, rotation=[0, heading, 0])


def lifter(name, animated):
    posts = [node(f"Post{i}", [{"type": "MeshRenderer", "mesh": "Box", "material": "Concrete"}],
                  position=[sx * 1.7, 1.2, sz * 2.2], scale=[0.25, 2.4, 0.25])
             for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    arms = node("Arms", [{"type": "MeshRenderer", "mesh": "Box", "material": "CarYellow"}],
                position=[0, 0.15, 0], scale=[3.2, 0.12, 4.6])
    comps = []
    if animated:
        # Raises its arms and lets them down again while the last camera looks on.
        comps.append({"type": "Animation", "clip": {"name": "Lift", "length": 6, "tracks": [
            {"path": "Arms", "property": "localPosition",
             "keys": [key(0, [0, 0.15, 0]), key(2.5, [0, 1.6, 0]), key(3.5, [0, 1.6, 0]), key(6, [0, 0.15, 0])]}]}})
    return node(name, comps, posts + [arms], active=not animated)


def garage_intro():
    """The long garage intro; the set stands round the car's start, the road along local +z."""
    ui = "./IntroCanvas"
    wrench = node("Wrench", [{"type": "MeshRenderer", "mesh": "Box", "material": "Concrete"}],
                  position=[0, -0.62, 0.1], scale=[0.06, 0.06, 0.35])
    mechanic = figure("Mechanic", "CarBlue", [2.6, 0, 1.5], -100)
    mechanic["children"][0]["children"][3]["children"].append(wrench)  # in the right hand
    mechanic["components"] = [{"type": "Animation", "clip": {"name": "Work", "length": 2, "loop": True, "tracks": [
        {"path": "Body/ArmR", "property": "localEulerAngles",
         "keys": [key(0, [0, 0, 0]), key(0.5, [-70, 0, 0]), key(1, [0, 0, 0]), key(1.5, [-40, 0, 10]), key(2, [0, 0, 0])]},
        {"path": "Body", "property": "localEulerAngles",
         "keys": [key(0, [0, 0, 0]), key(1, [8, 0, 0]), key(2, [0, 0, 0])]}]}}]

    walls = [node(n, [{"type": "MeshRenderer", "mesh": "Box", "material": "Concrete"}], position=p, scale=s)
             for n, p, s in [("Back", [0, 2.5, -6], [12, 5, 0.3]), ("Left", [-6, 2.5, 0], [0.3, 5, 12]),
                             ("Right", [6, 2.5, 0], [0.3, 5, 12]), ("Roof", [0, 5.1, 0], [12, 0.3, 12])]]
    garage = node("Garage", [], walls)

    skip = button("SkipIntro", "SKIP", (-140, above_banner(80)),
                  [call("./GarageIntro", "startanimationnewmode", "skipstarupanimation"),
                   call(MANAGERS, "LevelManager", "SkipCutScene")],
                  size=(220, 80), anchor=(1, 0), font=34)
    faster = button("FastForward", ">>", (-400, above_banner(80)), [call(MANAGERS, "LevelManager", "SkipOpening")],
                    size=(160, 80), anchor=(1, 0), font=34)
    intro_panel = obj("IntroPanel", [rect(stretch=True)], [
        obj("Title", [rect((0, -90), (1200, 100), anchor=(0.5, 1)), text("THE GARAGE", 64, GOLD)]),
        skip, faster,
    ])
    # The tutorial closes itself after a while: its own clip switches it off.
    linger = {"type": "Animation", "clip": {"name": "Linger", "tracks": [
        {"property": "active", "keys": [key(0, True), key(6, False)]}]}}
    tutorial = obj("Tutorial", [rect((0, 300), (1100, 160)), image([0.05, 0.07, 0.15, 0.85]), linger], [
        obj("Label", [rect(stretch=True), text("Hold GAS to drive, tilt with LEFT and RIGHT in the air", 40)]),
    ], active=False)

    sequencer = node("GarageIntro", [{
        "type": "startanimationnewmode",
        "camera1": "./IntroCamera1", "camera2": "./IntroCamera2", "camera3": "./IntroCamera3", "camera4": "./IntroCamera4",
        "carlifternonanim": "./CarLifter", "carlifteranim": "./CarLifterAnimated", "carmechanic": "./Mechanic",
        "canvas1": HUD, "canvas2": DRIVING, "pannel": f"{ui}/IntroPanel", "playercamera": CAMERA,
        "tempaudiolistner": "./TempListener", "garage": "./Garage", "panneltuto": f"{ui}/Tutorial",
    }])
    return node("Intro", [], [
        intro_canvas([intro_panel, tutorial]), garage, lifter("CarLifter", False), lifter("CarLifterAnimated", True),
        mechanic, *[intro_camera(f"IntroCamera{i}") for i in range(1, 5)], node("TempListener"), sequencer,
    ])


TEMPLATES = {"Countdown": countdown, "ShortIntro": short_intro, "GarageIntro": garage_intro}


def document(name):
    build = TEMPLATES[name]
    doc = (build.__doc__ or "").strip().replace("\n    ", " ")
    return {"comment": f"{name}: {doc} (generated by tools/scenegen/intro_templates.py)", "objects": [build()]}


def main(argv):
    template_files.write(argv, OUT, TEMPLATES, document)


if __name__ == "__main__":
    main(sys.argv)
