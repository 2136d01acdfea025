"""How play begins: the three-two-one-go countdown on every level, the short camera intro on the
second level of the levels mode, the long garage intro on the third, and their skip buttons.

The countdown's graphics live on the gameplay canvas; each level root carries a `Countdown`
object whose clip switches its `StartUpCamera` on and calls the steps at their times. The
presenter is off at load, so the level controller's own start of play finds no countdown yet and
the panel stays up until the countdown's go. Intro content sits under its level root, the intro
screens on a canvas of their own that is shown only with that level."""
from track import node
from ui import WHITE, above_banner, button, call, image, obj, rect, text

PANEL = "StartCountDownPanel"
GOLD = [1, 0.85, 0.2, 1]
# The numbers wait below the screen and fly through its centre; the go graphic starts at
# nothing and swells while it fades.
BELOW = -800
SHORT_LEVEL = 2
LONG_LEVEL = 3
SHORT_LENGTH = 4.8
LONG_LENGTH = 34.0
INTRO_CAMERA_DEPTH = 5  # drawn over the driving camera while shown


def number(name, caption, color):
    # Hidden until its step: the presenter shows it for its flight and hides it once it has left.
    return obj(name, [rect((0, BELOW), (320, 320)), image([0, 0, 0, 0])], [
        obj("Label", [rect(stretch=True), text(caption, 260, color)]),
    ], active=False)


def countdown_panel():
    go = obj("Go", [rect((0, 0), (600, 300)), image([0, 0, 0, 0])], [
        obj("Label", [rect(stretch=True), text("GO!", 220, GOLD)]),
    ])
    go["transform"] = {"scale": 0}
    return obj(PANEL, [rect(stretch=True)], [
        number("Three", "3", WHITE), number("Two", "2", WHITE), number("One", "1", WHITE), go,
    ])


def key(t, v):
    return {"t": round(t, 3), "v": v}


def countdown(ctx, lvl, at):
    """The level's countdown carrier: its presenter comes on just after `at` and runs the steps."""
    me = f"{lvl.root_path}/Countdown/Presenter"
    ui = f"{ctx.canvas_path}/{PANEL}"
    steps = [(0.6, "PlaySoundThree"), (1.6, "PlaySoundTwo"), (2.6, "PlaySoundOne"), (3.6, "StartGame")]
    clip = {
        "name": "Countdown",
        "tracks": [{"path": "Presenter", "property": "active", "keys": [key(0, False), key(at + 0.1, True)]}],
        "events": [dict(call(me, "StartUpCamera", m), t=round(at + t, 3)) for t, m in steps],
    }
    presenter = node("Presenter", [{
        "type": "StartUpCamera",
        "threeImage": f"{ui}/Three", "twoImage": f"{ui}/Two", "oneImage": f"{ui}/One", "goImage": f"{ui}/Go",
        "StartCountDownPanel": ui,
    }], active=False)
    return node("Countdown", [{"type": "Animation", "clip": clip}], [presenter])


def start_of_play_at(ctx, lvl, at):
    """A level without the countdown still hands over to play (and back to normal speed) at `at`."""
    clip = {"name": "Handover", "events": [dict(call(ctx.managers_path, "LevelManager", "StartGame"), t=at)]}
    return node("Handover", [{"type": "Animation", "clip": clip}])


def intro_camera(name, lvl, s, side, height, back=False):
    (x, y, z), heading = lvl.track.at(s)
    return node(name, [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400, "depth": INTRO_CAMERA_DEPTH}],
                position=[x + side, y + height, z], rotation=[12, heading + (180 if back else 0) - side * 3, 0],
                active=False)


def intro_canvas(children):
    return node("IntroCanvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 5},
                                rect(stretch=True)], children)


def short_intro(ctx, lvl):
    root = lvl.root_path
    ui = f"{root}/IntroCanvas"
    cams = [intro_camera("IntroCamera1", lvl, lvl.start_s + 25, -6, 3, back=True),
            intro_camera("IntroCamera2", lvl, lvl.start_s + 4, 7, 1.5, back=True),
            intro_camera("IntroCamera3", lvl, lvl.start_s - 8, 2, 5)]
    skip = button("SkipIntro", "SKIP", (-140, above_banner(80)), [call(ctx.managers_path, "LevelManager", "SkipOpening")],
                  size=(220, 80), anchor=(1, 0), font=34)

    # Each number screen is a full-screen layer, with the skip button on it, so the button goes
    # with the last number.
    def screen(name, caption, with_skip=True):
        kids = [obj("Label", [rect((0, 0), (600, 320)), text(caption, 240, GOLD)])]
        if with_skip:
            kids.append(dict(skip))
        return obj(name, [rect(stretch=True)], kids, active=False)

    lvl.add(intro_canvas([screen("One", "1"), screen("Two", "2"), screen("Three", "3"), screen("GO", "GO!", False)]))
    lvl.add(node("ShortIntro", [{
        "type": "firstmodestartcutscene",
        "camera1": f"{root}/IntroCamera1", "camera2": f"{root}/IntroCamera2", "camera3": f"{root}/IntroCamera3",
        # The intro's last view is the driving camera itself.
        "camera4": ctx.camera_path,
        "canvas1": ctx.hud_path, "canvas2": f"{ctx.canvas_path}/DrivingCanvas",
        # The cutscene's steps show `one`, `two`, `three` in turn: the first step carries the
        # 3 so the intro counts down to GO.
        "one": f"{ui}/Three", "two": f"{ui}/Two", "three": f"{ui}/One", "GO": f"{ui}/GO",
        "music": "Audio/Music", "sound": "Audio/Sound",
    }]))
    for c in cams:
        lvl.add(c)
    lvl.add(start_of_play_at(ctx, lvl, SHORT_LENGTH))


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


def long_intro(ctx, lvl):
    root = lvl.root_path
    ui = f"{root}/IntroCanvas"
    (x, y, z), heading = lvl.track.at(lvl.start_s)
    garage_at = [x, y, z]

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
        return node(name, comps, posts + [arms], position=garage_at, rotation=[0, heading, 0], active=not animated)

    wrench = node("Wrench", [{"type": "MeshRenderer", "mesh": "Box", "material": "Concrete"}],
                  position=[0, -0.62, 0.1], scale=[0.06, 0.06, 0.35])
    mechanic = figure("Mechanic", "CarBlue", [x + 2.6, y, z + 1.5], heading - 100)
    mechanic["children"][0]["children"][3]["children"].append(wrench)  # in the right hand
    mechanic["components"] = [{"type": "Animation", "clip": {"name": "Work", "length": 2, "loop": True, "tracks": [
        {"path": "Body/ArmR", "property": "localEulerAngles",
         "keys": [key(0, [0, 0, 0]), key(0.5, [-70, 0, 0]), key(1, [0, 0, 0]), key(1.5, [-40, 0, 10]), key(2, [0, 0, 0])]},
        {"path": "Body", "property": "localEulerAngles",
         "keys": [key(0, [0, 0, 0]), key(1, [8, 0, 0]), key(2, [0, 0, 0])]}]}}]

    walls = [node(n, [{"type": "MeshRenderer", "mesh": "Box", "material": "Concrete"}], position=p, scale=s)
             for n, p, s in [("Back", [0, 2.5, -6], [12, 5, 0.3]), ("Left", [-6, 2.5, 0], [0.3, 5, 12]),
                             ("Right", [6, 2.5, 0], [0.3, 5, 12]), ("Roof", [0, 5.1, 0], [12, 0.3, 12])]]
    garage = node("Garage", [], walls, position=garage_at, rotation=[0, heading, 0])

    cams = [intro_camera("IntroCamera1", lvl, lvl.start_s + 5, -3, 2.2, back=True),
            intro_camera("IntroCamera2", lvl, lvl.start_s + 3, 3.5, 1.4, back=True),
            intro_camera("IntroCamera3", lvl, lvl.start_s - 4, -2, 3),
            intro_camera("IntroCamera4", lvl, lvl.start_s + 4.5, 0, 3.5, back=True)]

    skip = button("SkipIntro", "SKIP", (-140, above_banner(80)),
                  [call(f"{root}/GarageIntro", "startanimationnewmode", "skipstarupanimation"),
                   call(ctx.managers_path, "LevelManager", "SkipCutScene")],
                  size=(220, 80), anchor=(1, 0), font=34)
    faster = button("FastForward", ">>", (-400, above_banner(80)), [call(ctx.managers_path, "LevelManager", "SkipOpening")],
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

    lvl.add(intro_canvas([intro_panel, tutorial]))
    lvl.add(garage)
    lvl.add(lifter("CarLifter", False))
    lvl.add(lifter("CarLifterAnimated", True))
    lvl.add(mechanic)
    for c in cams:
        lvl.add(c)
    lvl.add(node("TempListener"))
    lvl.add(node("GarageIntro", [{
        "type": "startanimationnewmode",
        "camera1": f"{root}/IntroCamera1", "camera2": f"{root}/IntroCamera2",
        "camera3": f"{root}/IntroCamera3", "camera4": f"{root}/IntroCamera4",
        "carlifternonanim": f"{root}/CarLifter", "carlifteranim": f"{root}/CarLifterAnimated",
        "carmechanic": f"{root}/Mechanic",
        "canvas1": ctx.hud_path, "canvas2": f"{ctx.canvas_path}/DrivingCanvas",
        "pannel": f"{ui}/IntroPanel", "playercamera": ctx.camera_path,
        "tempaudiolistner": f"{root}/TempListener", "garage": f"{root}/Garage", "panneltuto": f"{ui}/Tutorial",
    }]))
    lvl.add(countdown(ctx, lvl, LONG_LENGTH + 0.2))


def scene(ctx):
    ctx.add_ui(countdown_panel())


def level(ctx, lvl):
    if lvl.mode == "levels" and lvl.number == SHORT_LEVEL:
        short_intro(ctx, lvl)  # it has its own one-two-three-go
    elif lvl.mode == "levels" and lvl.number == LONG_LEVEL:
        long_intro(ctx, lvl)
    else:
        lvl.add(countdown(ctx, lvl, 0))
