"""Gameplay cameras: the touch-orbit rig of the free ride, a fly-in shot on the ramp level and
the finish camera that keeps the car in view after the clear."""
import math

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


def level(ctx, lvl):
    if lvl.mode == "levels" and lvl.number == 1:
        # The scene's one finish-camera aim: off until the level controller switches it on at the clear.
        ctx.component(lvl.finish_camera_path, "Camera")  # the finish camera must be there
        lvl.find(lvl.finish_camera_path)["components"].append({"type": "LookAt", "enabled": False})
    if lvl.mode == "levels" and lvl.number == 2:
        fly_in(lvl)


def fly_in(lvl):
    """A trigger across the run-up to the kicker; its camera watches the take-off from the side."""
    t = lvl.track
    jump_s = next((s0 for s0, _ in t.gaps), t.length / 2)
    (x, y, z), heading = t.at(max(0.0, jump_s - 45))
    (jx, jy, jz), jheading = t.at(jump_s)
    h = math.radians(jheading)
    fwd, right = (math.sin(h), math.cos(h)), (math.cos(h), -math.sin(h))
    side, back, up = t.width / 2 + 14, 6, 9
    cam = [jx + right[0] * side - fwd[0] * back, jy + up, jz + right[1] * side - fwd[1] * back]
    dx, dy, dz = jx - cam[0], jy - cam[1], jz - cam[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    lvl.add(node("FlyInCamera", [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 400}],
                 position=cam, rotation=[pitch, yaw, 0]))
    lvl.add(node("FlyInTrigger", [
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
        {"type": "CinematicCamera", "Camera": f"{lvl.root_path}/FlyInCamera"},
    ], position=[x, y + 3, z], rotation=[0, heading, 0], scale=[t.width + 4, 6, 2]))
