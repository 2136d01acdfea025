"""What the track's checkpoints need from the scene: the checkpoint banner, the effect each
passage copies and the checkpoint tutorial's panel. The checkpoints themselves, the gate chains
and the tutorial volume are placed by the level layouts (assets/levels/) and built by the game's
TrackBuilder with the road."""
from track import node
from ui import button, call, label, obj, panel, rect, image, text

EFFECT = "CheckpointEffect"
BANNER = "CheckpointBanner"
TUTORIAL_PANEL = "CheckpointTutorialPanel"
DRIVING = "Canvas/DrivingCanvas"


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
        first = first_tutorial_level(ctx)
        if first:
            ctx.add_ui(tutorial_panel(ctx, first))
            ctx.find(DRIVING).setdefault("components", []).append({"type": "ActiveSwitch"})


def level(ctx, lvl):
    if lvl is first_tutorial_level(ctx):
        # Where the layout's "tutorial" item says; the track builder moves it there.
        lvl.add(tutorial_volume(lvl))


def first_tutorial_level(ctx):
    """The first level whose layout places the checkpoint tutorial."""
    if ctx.scene != "levels":
        return None
    return next((l for l in ctx.levels if any(i.get("kind") == "tutorial" for i in l.layout.get("items", []))), None)


def tutorial_path(lvl):
    return f"{lvl.root_path}/CheckpointTutorial"


def tutorial_volume(lvl):
    """Just past the first checkpoint: leaving it explains what the checkpoint did."""
    return node("CheckpointTutorial", [
        # As wide as the road there: the track builder sizes it when it moves it to its place.
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 3, 0]},
        {"type": "checkpointcollider", "checkpointui": f"Canvas/{TUTORIAL_PANEL}", "drivingui": DRIVING},
    ])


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
