"""The finish celebration: a dancing figure the level controller puts beside the finish, with
fireworks, confetti and a cheer. The confetti sits under the dancer, so it bursts when the dancer
is shown at the finish rather than when the level controller wakes it at load."""
from track import node

DANCER = "DancingCharacter"
SKIN = "CarYellow"
SHIRT = "CarRed"
TROUSERS = "CarBlue"


def key(t, v):
    return {"t": t, "v": v}


def part(name, mesh, material, position, scale, children=()):
    return node(name, [{"type": "MeshRenderer", "mesh": mesh, "material": material}], children,
                position=position, scale=scale)


def limb(name, material, position, drop=0.3, half=0.32):
    """A joint at `position` with a capsule hanging from it, its middle `drop` below the joint and
    `half` its half length (the capsule mesh is two units tall), so rotating the joint swings it."""
    return node(name, [], [part("Limb", "Capsule", material, [0, -drop, 0], [0.14, half, 0.14])], position=position)


def dance_clips():
    idle = {"name": "Idle", "length": 2, "loop": True, "tracks": [
        {"path": "Body", "property": "localPosition", "keys": [key(0, [0, 0, 0]), key(1, [0, 0.03, 0]), key(2, [0, 0, 0])]},
    ]}
    beat = 0.4
    dance = {"name": "Dance", "length": beat * 4, "loop": True, "tracks": [
        {"path": "Body", "property": "localPosition",
         "keys": [key(0, [0, 0, 0]), key(beat, [0, 0.25, 0]), key(beat * 2, [0, 0, 0]), key(beat * 3, [0, 0.25, 0]),
                  key(beat * 4, [0, 0, 0])]},
        {"path": "Body", "property": "localEulerAngles",
         "keys": [key(0, [0, -25, 0]), key(beat * 2, [0, 25, 0]), key(beat * 4, [0, -25, 0])]},
        {"path": "Body/ArmL", "property": "localEulerAngles",
         "keys": [key(0, [0, 0, -150]), key(beat, [0, 0, -60]), key(beat * 2, [0, 0, -150]), key(beat * 3, [0, 0, -60]),
                  key(beat * 4, [0, 0, -150])]},
        {"path": "Body/ArmR", "property": "localEulerAngles",
         "keys": [key(0, [0, 0, 60]), key(beat, [0, 0, 150]), key(beat * 2, [0, 0, 60]), key(beat * 3, [0, 0, 150]),
                  key(beat * 4, [0, 0, 60])]},
    ]}
    return [idle, dance]


def dancer():
    body = node("Body", [], [
        part("Torso", "Box", SHIRT, [0, 1.2, 0], [0.5, 0.6, 0.28]),
        part("Head", "Sphere", SKIN, [0, 1.72, 0], 0.3),
        limb("ArmL", SHIRT, [-0.34, 1.45, 0]),
        limb("ArmR", SHIRT, [0.34, 1.45, 0]),
        # The legs reach down to the figure's origin, so it stands on whatever it is put on.
        limb("LegL", TROUSERS, [-0.13, 0.9, 0], drop=0.45, half=0.45),
        limb("LegR", TROUSERS, [0.13, 0.9, 0], drop=0.45, half=0.45),
    ])
    fireworks = node("Fireworks", [{"type": "ParticleSystem", "style": "Fireworks", "playOnAwake": True,
                                    "looping": True, "duration": 1.5, "randomSeed": 7}],
                     position=[0, 6, -4], active=False)
    confetti = node("ConfettiParticles", [{"type": "ParticleSystem", "style": "Confetti", "playOnAwake": True,
                                           "looping": False, "duration": 3, "randomSeed": 11}],
                    position=[0, 4, 0])
    cheer = node("Cheer", [{"type": "AudioSource", "clip": "audio/level_clear.wav", "playOnAwake": False}])
    return node(DANCER, [
        {"type": "Animator", "defaultClip": "Idle", "clips": dance_clips(),
         "transitions": [{"trigger": "In", "from": "Idle", "clip": "Dance", "then": "hold"}]},
        {"type": "DancingCharacter", "character": {"path": DANCER, "component": "Animator"},
         "cheerSound": {"path": f"{DANCER}/Cheer", "component": "AudioSource"}, "fireworks": f"{DANCER}/Fireworks"},
    ], [body, fireworks, confetti, cheer], active=False)


def scene(ctx):
    ctx.add(dancer())
    ctx.level_manager["dancingCharacter"] = DANCER
    ctx.level_manager["ConfettiParticles"] = f"{DANCER}/ConfettiParticles"
