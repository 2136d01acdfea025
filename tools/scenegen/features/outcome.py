"""How a level ends on screen: the black fade, the clear panel with its celebration and reward
lines, the failure animation and panel, and the revive prompt with its countdown; wired to the
level controller, the clear-panel presenter and the checkpoint manager."""
from ui import BANNER_STRIP, GAP, CARD_STYLE, RECT_AD, WHITE, button, call, icon, image, label, obj, panel, rect, text, transition

CLEAR = "LevelClearPanel"
FAILED = "LevelFailedPanel"
FAILING = "LevelFailedAnimation"
REVIVE = "RevivePrompt"
WIN = "LevelClearCelebration"
BLACK = "BlackFade"
DIM = [0.02, 0.03, 0.08, 0.75]
CARD = [0.07, 0.1, 0.2, 0.96]
GOLD = [1, 0.85, 0.2, 1]
GREEN = (0.2, 0.75, 0.3, 1)
BLUE = (0.3, 0.35, 0.5, 1)
# The panel's frame and content wait off-screen, above and below, and slide in together to
# CLEAR_AT: raised off the bottom banner, and narrow enough to keep beside the rectangle ad.
OFF_SCREEN = 1300
CLEAR_SIZE = (960, 860)
CLEAR_AT = BANNER_STRIP + GAP + CLEAR_SIZE[1] // 2 - 540
assert 960 + CLEAR_SIZE[0] // 2 <= 1920 - RECT_AD[0] - GAP, "clear panel reaches under the rectangle ad"


def lm(m):
    return call("Managers", "LevelManager", m)


def clear_panel(c):
    content = f"{c}/{CLEAR}/Content"
    rows = [
        ("Coins", "COINS", "CoinsCollected", "0x10", 125),
        ("AirBonus", "AIR TIME BONUS", "Airtimebonustext", "0+1000", 50),
        ("Total", "TOTAL", "totalcoinsearned", "1000", -25),
    ]
    def row(name, caption, field, value, y):
        kids = [obj("Caption", [rect((-180, 0), (400, 80)), text(caption, 38, WHITE, "MiddleLeft")]),
                obj(field, [rect((200, 0), (360, 80)), text(value, 46, GOLD, "MiddleRight")])]
        if name == "Total":
            # The total counts up on a label of its own over the true number, which stays unseen.
            kids[1]["components"][1]["color"] = [1, 1, 1, 0]
            kids[1]["components"][1].pop("outlineColor", None)
            shown = dict(text(value, 58, GOLD, "MiddleRight"), outlineColor=[0.3, 0.12, 0, 0.95],
                         glowColor=[1, 0.6, 0.1, 0.45])
            kids.append(obj("CountUp", [rect((200, 0), (360, 80)), shown,
                                        {"type": "CountUpLabel", "source": f"{content}/Total/{field}", "duration": 1.5}]))
            kids.append(icon("Coin", "Coin", (60, 60), (420, 0), GOLD))
        return obj(name, [rect((0, y), (760, 80))], kids)

    row_objs = [row(*r) for r in rows]
    # Three stars pop in one after another over a soft halo.
    stars = [obj(f"Star{i + 1}", [rect((x, y), (size, size)), {"type": "VectorIcon", "icon": "Star", "color": GOLD,
                                                               "raycastTarget": False},
                                   transition(pop=0.2, duration=0.35) | {"delay": 0.5 + 0.3 * i}])
             for i, (x, y, size) in enumerate([(-170, 235, 110), (0, 250, 140), (170, 235, 110)])]
    halo = obj("Halo", [rect((0, 245), (500, 170)),
                        image([1, 0.75, 0.2, 0.1], cornerRadius=85, shadow=80, shadowColor=[1, 0.7, 0.2, 0.22],
                              raycastTarget=False)])
    frame_style = dict(image(CARD), **CARD_STYLE)
    frame_style["borderColor"] = [1, 0.85, 0.3, 0.5]
    frame_style["borderWidth"] = 5
    return panel(CLEAR, DIM, [
        obj("Frame", [rect((0, OFF_SCREEN), CLEAR_SIZE), frame_style]),
        obj("Content", [rect((0, -OFF_SCREEN), CLEAR_SIZE)], [
            halo, *stars,
            obj("Title", [rect((0, 365), (900, 110)), dict(text("LEVEL CLEARED!", 84, GOLD),
                                                            outlineColor=[0.3, 0.1, 0, 0.95],
                                                            glowColor=[1, 0.55, 0.1, 0.6])]),
            *row_objs,
            # Counts a number up on the panel when asked; nothing starts it on its own.
            obj("ScoreCounter", [{"type": "ScoreCounter", "txt": f"{content}/Total/totalcoinsearned"}]),
            button("Reward3xButton", "3X COINS (VIDEO)", (0, -125), [lm("Get3TimesClearReward")],
                   size=(560, 110), color=GREEN),
            button("NextButton", "NEXT", (-310, -250), [lm("NextLevel")], size=(260, 100), glyph="Play"),
            button("RestartButton", "RETRY", (0, -250), [lm("ReloadScene")], size=(260, 100), color=BLUE,
                   glyph="Reset"),
            button("HomeButton", "HOME", (310, -250), [lm("Home")], size=(260, 100), color=BLUE, glyph="Home"),
            # Shown a few seconds after the panel, so the tripled reward is seen first.
            button("NoThanks", "NO THANKS", (0, -360), [lm("NextLevel")], size=(320, 80),
                   color=(0.2, 0.22, 0.3, 0.9), font=30, active=False),
        ]),
    ], active=False)


def star_icon(shape="Star", color=GOLD):
    return {"type": "VectorIcon", "icon": shape, "color": color, "raycastTarget": False}


def celebration():
    """The win screen revealed piece by piece before the clear panel (youwinscript)."""
    parts = [
        ("bigstrip", [rect((0, 0), (1920, 260)), image([0.95, 0.4, 0.1, 0.6], gradient=0.8, borderWidth=6,
                                                       borderColor=[1, 0.85, 0.3, 0.8])]),
        ("road", [rect((0, -230), (1400, 90)), image([0.2, 0.2, 0.22, 1], cornerRadius=45, gradient=0.4, shadow=20)]),
        ("car1", [rect((-420, -150), (300, 130)), star_icon("Flag", WHITE)]),
        ("car2", [rect((420, -150), (300, 130)), star_icon("Trophy", GOLD)]),
        ("textwin", [rect((0, 0), (1200, 200)), dict(text("YOU WIN!", 140, GOLD), outlineColor=[0.35, 0.1, 0, 0.95],
                                                     glowColor=[1, 0.9, 0.4, 0.6])]),
        ("medstar1", [rect((-520, 230), (150, 150)), star_icon()]),
        ("medstar2", [rect((520, 230), (150, 150)), star_icon()]),
        ("Bigstar", [rect((0, 300), (240, 240)), star_icon()]),
        ("smallstar1", [rect((-760, 120), (90, 90)), star_icon()]),
        ("smallstar2", [rect((760, 120), (90, 90)), star_icon()]),
    ]
    path = f"Canvas/{WIN}"
    script = {"type": "youwinscript"}
    script.update({name: f"{path}/{name}" for name, _ in parts})
    return obj(WIN, [rect(stretch=True), script], [obj(n, comps, active=False) for n, comps in parts],
               active=False)


def failing():
    return obj(FAILING, [rect(stretch=True), image([0.6, 0.05, 0.05, 0.35])], [
        label("Title", "CRASHED!", (0, 80), (1200, 200), font=140, color=[1, 0.3, 0.2, 1]),
    ], active=False)


def failed_panel():
    return panel(FAILED, DIM, [
        obj("Card", [rect((0, 0), (900, 640)), image(CARD)]),
        label("Title", "LEVEL FAILED", (0, 210), (860, 130), font=84, color=[1, 0.35, 0.25, 1]),
        button("RestartButton", "RESTART", (0, 40), [lm("ReloadScene")], size=(460, 110), color=GREEN),
        button("HomeButton", "HOME", (0, -90), [lm("Home")], size=(460, 110), color=BLUE),
        button("SkipButton", "SKIP LEVEL (VIDEO)", (0, -220), [lm("SkipLevel")], size=(460, 110)),
    ], active=False)


def revive_prompt(c):
    path = f"{c}/{REVIVE}"
    countdown = {"type": "RiveManager", "totalSec": 5, "waitText": f"{path}/Ring/Seconds",
                 "FillAmount": f"{path}/Ring", "RevivePrompt": path}
    return panel(REVIVE, DIM, [
        obj("Card", [rect((0, 0), (820, 700)), image(CARD)]),
        label("Title", "REVIVE?", (0, 260), (760, 120), font=84, color=GOLD),
        obj("RingBack", [rect((0, 60), (260, 260)), image([0.15, 0.17, 0.25, 1], "ring")]),
        obj("Ring", [rect((0, 60), (260, 260)),
                     image([0.2, 0.8, 1, 1], "ring", imageType="Filled", fillMethod="Radial360", fillOrigin=2,
                           fillAmount=1, raycastTarget=False)], [
            obj("Seconds", [rect(stretch=True), dict(text("5", 110), raycastTarget=False)]),
        ]),
        button("WatchVideo", "CONTINUE (VIDEO)", (0, -150), [call("Managers", "CheckPointManager", "ReviveWithAd")],
               size=(520, 110), color=GREEN),
        button("Decline", "NO THANKS", (0, -275), [call(path, "RiveManager", "Decline")], size=(320, 80),
               color=(0.2, 0.22, 0.3, 0.9), font=32),
    ], active=False, extra=[countdown])


def scene(ctx):
    c = ctx.canvas_path
    ctx.add_ui(celebration())
    ctx.add_ui(clear_panel(c))
    ctx.add_ui(failing())
    ctx.add_ui(failed_panel())
    ctx.add_ui(revive_prompt(c))
    # Above every panel; lets every touch through, also while it covers the screen.
    ctx.add_ui(obj(BLACK, [rect(stretch=True), image([0, 0, 0, 0], raycastTarget=False)]))

    clear, content = f"{c}/{CLEAR}", f"{c}/{CLEAR}/Content"
    ctx.find(ctx.managers_path)["components"].append({
        "type": "AnimationsManager",
        "levelClearPanel": f"{clear}/Frame",
        "levelClearContent": content,
        "newaddeduianimation": f"{c}/{WIN}",
        "NoThanks": f"{content}/NoThanks",
        "zeroVector": [0, CLEAR_AT, 0],
    })
    ctx.level_manager.update({
        "LevelClearPanel": clear,
        "LevelFailedPanel": f"{c}/{FAILED}",
        "RevivePrompt": f"{c}/{REVIVE}",
        "levelfailedanimation": f"{c}/{FAILING}",
        "blackFade": f"{c}/{BLACK}",
        "CoinsCollected": f"{content}/Coins/CoinsCollected",
        "Airtimebonustext": f"{content}/AirBonus/Airtimebonustext",
        "totalcoinsearned": f"{content}/Total/totalcoinsearned",
        "Reward3xButton": f"{content}/Reward3xButton",
        # Hidden on the last level of a mode: there is no next one.
        "levelprogressbuttons": [f"{content}/NextButton"],
        # Goes with the HUD's skip button once the one skip of the installation is used.
        "levelskipbuttons": [f"{c}/{FAILED}/SkipButton"],
    })
