"""Gameplay cameras: the touch-orbit rig of the free ride. A level's fly-in shot and its finish
camera's aim at the car are its layout's "cameras" (flyIn, finishLookAt), built by the game's
track builder from the level's road."""
from track import node
from ui import obj, rect, text

RIG = "OrbitRig"
HINT = "SwipeHint"


def scene(ctx):
    if ctx.scene != "freestunt":
        return
    # Shown while nobody swipes; the swipe script hides it during a swipe. It lets touches
    # through, so a finger landing on it still swipes.
    ctx.add_ui(obj(HINT, [rect((0, -290), (700, 60), (0.5, 1), (0.5, 1)),
                          dict(text("Swipe to look around", 32, [1, 1, 1, 0.7]), raycastTarget=False)]))
    pos, heading = ctx.levels[0].track.at(0)
    # The rig follows whichever car the player drives (no `player` set); its camera sits behind
    # and above the car, tilted down a little, and is the free ride's one view. The chase camera
    # object stays (the level controller and the car manager drive it), but its camera is off:
    # drawing it under the rig's full-screen view would only draw every frame twice.
    ctx.component(ctx.camera_path, "Camera")["enabled"] = False
    ctx.add(node(RIG, [
        {"type": "FollowPlayer", "damping": 4, "low": -10, "high": 35},
        {"type": "CameraFollowScript", "Canvas": ctx.ref(f"{ctx.canvas_path}/{HINT}")},
    ], [
        node("OrbitCamera", [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                              "depth": 1}], position=[0, 2.6, -8], rotation=[12, 0, 0]),
    ], position=pos, rotation=[0, heading, 0]))
