"""How play begins: the three-two-one-go countdown's graphics on the gameplay canvas.

Which intro a level plays is its layout's "intro" (countdown, short, garage); the game's track
builder puts the countdown carrier, the intro set and its cameras under the level root from the
level's own road when the level comes on (src/track/TrackIntro.cpp, the content in
assets/templates/intro/, written by tools/scenegen/intro_templates.py)."""
from ui import WHITE, image, obj, rect, text

PANEL = "StartCountDownPanel"
GOLD = [1, 0.85, 0.2, 1]
# The numbers wait below the screen and fly through its centre; the go graphic starts at
# nothing and swells while it fades.
BELOW = -800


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


def scene(ctx):
    ctx.add_ui(countdown_panel())
