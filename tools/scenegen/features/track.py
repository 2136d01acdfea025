"""Track triggers: checkpoints with their revive points on the jump levels, a chain of gates on
the first flat level, the checkpoint tutorial, the checkpoint banner and effect, and failure
volumes in the gaps so a car falling short fails at once."""
from track import node
from ui import button, call, label, obj, panel, rect, image, text

EFFECT = "CheckpointEffect"
BANNER = "CheckpointBanner"
TUTORIAL_PANEL = "CheckpointTutorialPanel"
DRIVING = "Canvas/DrivingCanvas"
GATES = 3
GATE_SPACING = 65


def scene(ctx):
    if ctx.scene == "levels":
        # The original the checkpoints copy on each passage. The checkpoint places the copy 4 m
        # below and 4 m past itself, so the sparks sit 5 m up in the copy: 1 m over the road.
        ctx.add(node(EFFECT, [], [
            node("Sparks", [{"type": "ParticleSystem", "style": "Sparkles", "playOnAwake": True, "looping": False,
                             "duration": 1.5, "emissionRate": 0, "burstCount": 80, "maxParticles": 120,
                             "startLifetime": 1.6, "startSpeed": 7, "startSize": 0.35, "gravityModifier": 0.6,
                             "shapeRadius": 3, "randomSeed": 7}], position=[0, 5, -4]),
        ], active=False))
        # Folded away (no width) until a checkpoint unfolds it.
        banner = obj(BANNER, [rect((0, -230), (720, 110), (0.5, 1), (0.5, 1)),
                              image([0.1, 0.55, 0.2, 0.9])],
                     [obj("Label", [rect(stretch=True), text("CHECKPOINT!", 64)])])
        banner["transform"] = {"scale": [0, 1, 1]}
        ctx.add_ui(banner)
        ctx.level_manager["checkpointImage"] = ctx.ref(f"{ctx.canvas_path}/{BANNER}", "RectTransform")
        if first_checkpoint_level(ctx):
            ctx.add_ui(tutorial_panel(ctx, first_checkpoint_level(ctx)))
            ctx.find(DRIVING).setdefault("components", []).append({"type": "ActiveSwitch"})


def level(ctx, lvl):
    for i, (s0, s1) in enumerate(lvl.track.gaps):
        lvl.add(gap_fail_zone(lvl, f"GapFailZone{i}", s0, s1))
    if ctx.scene != "levels":
        return
    spots = checkpoint_spots(lvl)
    for i, s in enumerate(spots):
        lvl.add(checkpoint(lvl, f"CheckPoint{i + 1}", s))
    if lvl is first_checkpoint_level(ctx):
        lvl.add(tutorial_volume(lvl, spots[0] + 10))
    if lvl.mode == "levels" and lvl.number == 1:
        add_gate_chain(lvl)


def first_checkpoint_level(ctx):
    return next((l for l in ctx.levels if l.mode == "levels" and checkpoint_spots(l)), None)


def checkpoint_spots(lvl):
    """Before the run-up to the first jump (the car is put back with room to try it again) and
    past the landing; only on the levels with a gap to jump."""
    t = lvl.track
    if not t.gaps:
        return []
    s0, s1 = t.gaps[0]
    spots = [max(lvl.start_s + 25, s0 - 80), s1 + 30]
    return [s for s in spots if s < lvl.finish_s - 20 and not t.in_gap(s)]


def posed(lvl, s):
    (x, y, z), heading = lvl.track.at(s)
    return [x, y, z], heading


def post(name, x, height, material):
    return node(name, [{"type": "MeshRenderer", "mesh": "Box", "material": material}],
                position=[x, height / 2, 0], scale=[0.5, height, 0.5])


def checkpoint(lvl, name, s):
    """A volume across the road: child 0 its arch, child 1 the revive point just past the line."""
    pos, heading = posed(lvl, s)
    w = lvl.track.width
    arch = node("Arch", [], [
        post("LeftPost", -w / 2 - 1, 6, "Kerb"),
        post("RightPost", w / 2 + 1, 6, "Kerb"),
        node("Banner", [{"type": "MeshRenderer", "mesh": "Box", "material": "Checker"}],
             position=[0, 6, 0], scale=[w + 2.5, 1, 0.3]),
    ])
    return node(name, [
        {"type": "BoxCollider", "isTrigger": True, "size": [w + 4, 6, 2], "center": [0, 3, 0]},
        {"type": "CheckPoint", "CheckPointEffect": EFFECT,
         "checkpoint": lvl.ctx.ref(f"{lvl.root_path}/{name}", "AudioSource")},
        {"type": "AudioSource", "clip": "audio/whoosh.wav", "playOnAwake": False},
    ], [arch, node("RevivePoint", position=[0, 0.6, 4])], position=pos, rotation=[0, heading, 0])


def gap_fail_zone(lvl, name, s0, s1):
    """A volume just under a gap: a car falling short fails there, not after a long fall to the
    volume under the whole track."""
    a, heading = posed(lvl, s0)
    b, _ = posed(lvl, s1)
    length = ((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5
    top = min(a[1], b[1]) - 3
    centre = [(a[0] + b[0]) / 2, top - 1, (a[2] + b[2]) / 2]
    return node(name, [{"type": "BoxCollider", "isTrigger": True, "size": [lvl.track.width + 8, 2, length + 2]},
                       {"type": "FailureTrigger"}], position=centre, rotation=[0, heading, 0])


def add_gate_chain(lvl):
    """Gates along the straight, red until driven through; only the first is there at the start,
    each one passed shows the next."""
    w = lvl.track.width
    names = [f"Gate{i}" for i in range(GATES)]
    paths = [f"{lvl.root_path}/{n}" for n in names]
    for i, n in enumerate(names):
        s = lvl.start_s + 40 + GATE_SPACING * i
        pos, heading = posed(lvl, s)
        lamps = []
        for side, x in (("1", -w / 2 - 1), ("2", w / 2 + 1)):
            lamps.append(node("Red" + side, [{"type": "MeshRenderer", "mesh": "Sphere", "material": "BrakeLight"}],
                              position=[x, 4.6, 0], scale=0.8))
            lamps.append(node("Green" + side, [{"type": "MeshRenderer", "mesh": "Sphere", "material": "GateGreen"}],
                              position=[x, 4.6, 0], scale=0.8, active=False))
        kids = [post("LeftPost", -w / 2 - 1, 4, "Concrete"), post("RightPost", w / 2 + 1, 4, "Concrete")] + lamps
        lvl.add(node(n, [
            {"type": "BoxCollider", "isTrigger": True, "size": [w + 2, 5, 1.5], "center": [0, 2.5, 0]},
            {"type": "checkpointsonoff", "no": i,
             "red1": f"{paths[i]}/Red1", "red2": f"{paths[i]}/Red2",
             "green1": f"{paths[i]}/Green1", "green2": f"{paths[i]}/Green2",
             "checkpoints": paths},
        ], kids, position=pos, rotation=[0, heading, 0], active=i == 0))


def tutorial_path(lvl):
    return f"{lvl.root_path}/CheckpointTutorial"


def tutorial_volume(lvl, s):
    """Just past the first checkpoint: leaving it explains what the checkpoint did."""
    pos, heading = posed(lvl, s)
    return node("CheckpointTutorial", [
        {"type": "BoxCollider", "isTrigger": True, "size": [lvl.track.width + 4, 6, 2], "center": [0, 3, 0]},
        {"type": "checkpointcollider", "checkpointui": f"Canvas/{TUTORIAL_PANEL}", "drivingui": DRIVING},
    ], position=pos, rotation=[0, heading, 0])


def tutorial_panel(ctx, lvl):
    me = f"{ctx.canvas_path}/{TUTORIAL_PANEL}"
    tut = tutorial_path(lvl)
    close = [call(tut, "checkpointcollider", "timescaleoff"), call(tut, "checkpointcollider", "disablecolider"),
             call(me, "ActiveSwitch", "Hide"), call(DRIVING, "ActiveSwitch", "Show")]
    return panel(TUTORIAL_PANEL, [0.02, 0.04, 0.1, 0.75], [
        label("Title", "CHECKPOINT", (0, 170), (900, 100), 72),
        label("Body", "Crash after a checkpoint and your car comes back here.", (0, 40), (1300, 140), 44),
        button("OkButton", "GOT IT", (0, -150), close, size=(420, 120)),
    ], active=False, extra=[{"type": "ActiveSwitch"}])
