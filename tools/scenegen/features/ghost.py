"""The best run's ghost: a GhostCar on the managers of the scenes that play levels (it records
each run from the level's start and, on a replay, drives the best one as a see-through car)."""


def scene(ctx):
    if ctx.scene in ("levels", "race"):
        ctx.find(ctx.managers_path)["components"].append({"type": "GhostCar"})
