"""The race against the opponent (race scene): the opponent search screen with its seven cards,
the "VS" and the 3-2-1, the race position indicator on the HUD, and on each race level the
opponent car (a model of our own cars, carried by its waypoint mover) and the `RaceCourse` that
lays the start and finish lines, turn zones, position markers, traffic and prize onto the road
when the level comes on; the car badges beside the level box, and on the result panels a line
saying who won in what times (in place of the panels' own titles once the race is decided)."""
import cars
from track import node
from ui import WHITE, button, call, image, label, obj, rect, styled, text

SEARCH = "RaceStart"
SEARCH_SECONDS = 8.5  # the cards come up at 5 s, the countdown canvas at 8.5 s
# The search screen's own sound and music (tools/soundgen).
SEARCH_SOUND = "audio/search_scan.wav"
SEARCH_MUSIC = "audio/music/opponent_search.wav"
DARK = [0.04, 0.05, 0.12, 0.96]
SILVER = [0.85, 0.85, 0.9, 1]
BADGES = "RacePosition/Badges"
# The result panels whose title the race's own line stands in for: (panel content, title).
RESULT_PANELS = [("LevelClearPanel/Content", "Title"), ("LevelFailedPanel", "Title"),
                 ("LevelFailedAnimation", "Title")]
STARS_UNDER_TITLE = ("Halo", "Star1", "Star2", "Star3")
GOLDEN = [1, 0.8, 0.2, 1]
# The search cards: their plate and the cars' windows.
CARD = [0.1, 0.13, 0.28, 0.96]
GLASS = [0.5, 0.72, 0.9, 1]
# Seven opponents: name, car (by number) and rating.
OPPONENTS = [("MAX", 2, "4.8"), ("LUNA", 4, "4.5"), ("DRIFTKING", 9, "4.9"), ("ZOE", 3, "4.1"),
             ("RICO", 6, "4.3"), ("NOVA", 8, "4.6"), ("GHOST", 10, "5.0")]
# Per race level: the opponent's speed (m/s), traffic cars, prize metres past the start (or None).
# The speeds put the opponent at the finish half way between the bot at full pace and the bot
# held to 80 % of its speeds (tests/race/RaceLevelsBotTest.cpp times both with STUNT_RACE_TUNE=1).
LEVELS = {1: (20.3, 0, None), 2: (20.2, 1, None), 3: (20.2, 0, 260), 4: (24.7, 1, None), 5: (19.1, 0, None),
          6: (22.4, 2, None), 7: (21.2, 0, 300), 8: (21.5, 1, None), 9: (22.8, 0, None), 10: (22.0, 2, 400)}
PRIZE_PICTURES = [("Yellow", [1, 0.85, 0.1, 1]), ("Blue", [0.15, 0.4, 0.95, 1]), ("Suv", [0.3, 0.5, 0.25, 1]),
                  ("Vintage", [0.6, 0.3, 0.15, 1])]


def key(t, v):
    return {"t": t, "v": v}


def flat_car_picture(name, paint, trim, pos, scale=1.0):
    """A car in flat shapes (body, cabin, two wheels): the prize panel's pictures."""
    s = scale
    return obj(name, [rect(pos, (int(300 * s), int(140 * s)))], [
        obj("Body", [rect((0, int(-10 * s)), (int(300 * s), int(60 * s))), image(paint)]),
        obj("Cabin", [rect((int(-20 * s), int(40 * s)), (int(150 * s), int(50 * s))), image(trim)]),
        obj("Window", [rect((int(-20 * s), int(40 * s)), (int(120 * s), int(34 * s))), image([0.6, 0.8, 0.95, 1])]),
        obj("WheelBack", [rect((int(-95 * s), int(-45 * s)), (int(62 * s), int(62 * s))), image([0.08, 0.08, 0.08, 1])]),
        obj("WheelFront", [rect((int(95 * s), int(-45 * s)), (int(62 * s), int(62 * s))), image([0.08, 0.08, 0.08, 1])]),
    ])


def car_picture(name, entry, pos, size=(470, 200)):
    """A side view of one of our cars, drawn from its body style's own profile."""
    b = entry["body"]
    # Underside to roof as cars.car_object scales the body shell.
    shell = b["wheelRadius"] + 0.05 + b["height"] + b["cabin"][1] - cars.SHELL_BOTTOM
    return obj(name, [rect(pos, size), {"type": "CarSilhouette", "style": b["style"], "paint": entry["paint"],
                                        "trim": entry["trim"], "glass": GLASS, "length": b["length"],
                                        "height": round(shell, 3), "wheelRadius": b["wheelRadius"],
                                        "raycastTarget": False}])


def card_panel(color=CARD, border=(1, 1, 1, 0.22)):
    return styled(color, radius=34, gradient=0.4, shadow=20, border=border)


def card(i, name, car, rating):
    entry = cars.CARS[car - 1]
    return obj(f"Opponent{i + 1}", [rect((420, 0), (560, 560)), card_panel()], [
        label("Name", name, (0, 200), (520, 90), 64, GOLDEN),
        car_picture("Car", entry, (0, 30)),
        label("Model", entry["name"].upper(), (0, -120), (520, 60), 36),
        label("Rating", f"RATING {rating}", (0, -200), (520, 70), 44),
    ])


def search_screen(ctx):
    me = f"{ctx.canvas_path}/{SEARCH}"
    screen = f"{me}/Searching"
    player = cars.CARS[0]
    dots = obj("Dots", [rect((0, -330), (400, 80)), text("", 80, GOLDEN),
                        {"type": "Animation", "clip": {"name": "Dots", "length": 1.2, "loop": True, "tracks": [
                            {"path": "One", "property": "active", "keys": [key(0, False), key(0.3, True)]},
                            {"path": "Two", "property": "active", "keys": [key(0, False), key(0.6, True)]},
                            {"path": "Three", "property": "active", "keys": [key(0, False), key(0.9, True)]}]}}],
               [label(n, ".", (x, 0), (80, 80), 90, GOLDEN) for n, x in (("One", -60), ("Two", 0), ("Three", 60))])
    you = obj("You", [rect((-420, 0), (560, 560)), card_panel(border=(1, 0.8, 0.2, 0.5))], [
        label("Name", "YOU", (0, 200), (520, 90), 64, GOLDEN),
        car_picture("Car", player, (0, 30)),
        label("Model", player["name"].upper(), (0, -120), (520, 60), 36),
        label("Rating", "RATING 4.0", (0, -200), (520, 70), 44),
    ])
    searching = obj("Searching", [rect(stretch=True), image(DARK, raycastTarget=True),
                                  {"type": "Animation", "clip": {"name": "Pulse", "length": 1, "loop": True, "tracks": [
                                      {"path": "Title", "property": "localScale",
                                       "keys": [key(0, [1, 1, 1]), key(0.5, [1.05, 1.05, 1]), key(1, [1, 1, 1])]}]}}], [
        label("Title", "SEARCHING FOR OPPONENT", (0, 420), (1400, 110), 72),
        you,
        *[card(i, n, c, r) for i, (n, c, r) in enumerate(OPPONENTS)],
        label("V", "V", (-40, 0), (120, 160), 150, [0.95, 0.2, 0.15, 1]),
        label("S", "S", (40, 0), (120, 160), 150, [0.95, 0.2, 0.15, 1]),
        obj("VS", [rect((0, -330), (700, 90)), text("GET READY TO RACE!", 56, GOLDEN)]),
        dots,
        obj("Sound", [{"type": "AudioSource", "clip": SEARCH_SOUND, "playOnAwake": True, "loop": True,
                       "volume": 0.4}]),
        # Not under the sound manager's music object, so it names its volume itself.
        obj("Music", [{"type": "AudioSource", "clip": SEARCH_MUSIC, "playOnAwake": True,
                       "loop": True, "volume": 0.5, "bus": "Music"}]),
    ])
    # Shown for the cards' search only; start inactive what comes later.
    for c in searching["children"]:
        if c["name"] in ("V", "S", "VS"):
            c["active"] = False
    comp = {"type": "alloponents", "v": f"{screen}/V", "s": f"{screen}/S", "vs": f"{screen}/VS",
            "dots": {"path": f"{screen}/Dots", "component": "Animation"},
            "sound": f"{screen}/Sound", "music": f"{screen}/Music",
            "alloponentsarray": [f"{screen}/Opponent{i + 1}" for i in range(7)],
            "threetwoonecanvas": f"{ctx.canvas_path}/StartCountDownPanel", "seacrhingforopponentcanvas": screen}
    # The driving interface waits behind the search; the level's countdown, which starts when
    # the search ends, brings it back with the start of play.
    hide = {"type": "findingopponentscript", "canvas1": ctx.hud_path, "canvas2": f"{ctx.canvas_path}/DrivingCanvas"}
    ctx.add_ui(obj(SEARCH, [rect(stretch=True), comp, hide], [searching]))


def car_badge(entry):
    """The standing position badge of one car: its paint on the left edge, "1ST" or "2ND"."""
    def face(name, caption, color):
        return obj(name, [rect(stretch=True), image([0, 0, 0, 0.55])], [
            obj("Paint", [rect((-70, 0), (16, 80)), image(entry["paint"])]),
            obj("Label", [rect((10, 0), (140, 80)), text(caption, 44, color)]),
        ], active=False)
    return obj(entry["name"], [rect((0, 0), (170, 80))], [face("One", "1ST", GOLDEN), face("Two", "2ND", SILVER)])


def position_indicator(ctx):
    # Beside the shared HUD, not in it: only the race has it. The flashing "1"/"2" under the
    # level box, and right of the level box each car's standing badge.
    badge = obj("RacePosition", [rect((0, -200), (240, 200), anchor=(0.5, 1))], [
        obj("One", [rect(stretch=True), text("1", 180, GOLDEN)], active=False),
        obj("Two", [rect(stretch=True), text("2", 180, SILVER)], active=False),
        obj("Badges", [rect((290, 150), (170, 80))], [car_badge(c) for c in cars.CARS]),
    ])
    # Right above the HUD, so every panel covers it.
    kids = ctx.find(ctx.canvas_path)["children"]
    hud = next(i for i, k in enumerate(kids) if f"{ctx.canvas_path}/{k.get('name')}" == ctx.hud_path)
    kids.insert(hud + 1, badge)


def result_labels(ctx):
    """On each result panel, beside its title, the race's line: who won, and the times under it."""
    paths = []
    for where, title_name in RESULT_PANELS:
        parent = ctx.find(f"{ctx.canvas_path}/{where}")
        kids = parent["children"]
        at = next(i for i, k in enumerate(kids) if k["name"] == title_name)
        title = kids[at]
        tr = next(c for c in title["components"] if c["type"] == "RectTransform")
        tt = next(c for c in title["components"] if c["type"] == "Text")
        (x, y), (w, h) = tr["anchoredPosition"], tr["sizeDelta"]
        # The winner in the title's own style, a little smaller, with the times under it.
        winner = dict(tt, text="YOU WIN!", fontSize=min(tt["fontSize"], round(0.65 * h)))
        line = obj("RaceResult", [rect((x, y), (w, h))], [
            obj("Winner", [rect((0, round(0.15 * h)), (w, round(0.7 * h))), winner]),
            obj("Times", [rect((0, 15 - h / 2), (w, 36)), text("", max(30, round(0.2 * h)), WHITE)]),
        ], active=False)
        kids.insert(at + 1, line)
        # The clear panel's stars stand right under its title: room for the times line.
        for k in kids:
            if k["name"] in STARS_UNDER_TITLE:
                kr = next(c for c in k["components"] if c["type"] == "RectTransform")
                kr["anchoredPosition"] = [kr["anchoredPosition"][0], kr["anchoredPosition"][1] - 16]
        paths.append((f"{ctx.canvas_path}/{where}/RaceResult", f"{ctx.canvas_path}/{where}/{title_name}"))
    ctx.race_result = paths


def scene(ctx):
    if ctx.scene != "race":
        return
    search_screen(ctx)
    position_indicator(ctx)
    result_labels(ctx)


def opponent(lvl):
    entry = cars.CARS[OPPONENTS[(lvl.number - 1) % 6][1] - 1]
    model = cars.garage_model(entry)
    model.pop("active", None)
    kids = [c for c in model.get("children", []) if c["name"] in ("Body", "WheelModels")]
    return node("Opponent", [
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "size": [1.8, 1.2, 4.0], "center": [0, 0.6, 0]},
        {"type": "WaypointMover", "enabled": False, "speed": 25, "groundOffset": 0.05},
    ], kids, tag="aicar", layer=2)


def prize_canvas(lvl):
    root = lvl.root_path
    me = f"{root}/PrizeCanvas/NewCarPanel"
    pictures = [flat_car_picture(n, c, [0.15, 0.15, 0.2, 1], (0, 40), 1.6) for n, c in PRIZE_PICTURES]
    for p in pictures:
        p["active"] = False
    panel = obj("NewCarPanel", [rect(stretch=True), image([0.03, 0.04, 0.1, 0.92], raycastTarget=True)], [
        label("Title", "YOU WON A NEW CAR!", (0, 380), (1400, 110), 80, GOLDEN),
        *pictures,
        button("Select", "SELECT", (-240, -320), [call(root, "RaceCourse", "selectbtn")]),
        button("Cross", "X", (560, 380), [call(root, "RaceCourse", "crossbtn")], size=(120, 120),
               color=(0.8, 0.15, 0.12, 1)),
        button("Later", "RACE ON", (240, -320), [call(root, "RaceCourse", "crossbtn")], color=(0.3, 0.35, 0.45, 1)),
    ], active=False)
    c = obj("PrizeCanvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 20}, rect(stretch=True)], [panel])
    return c, {"newcarpannel": me, "carimageyellow": f"{me}/Yellow", "carimageblue": f"{me}/Blue",
               "carimagesuv": f"{me}/Suv", "carimagevintage": f"{me}/Vintage"}


def after_search(lvl):
    """The level's countdown (3-2-1-GO, then the start of play) runs once the search is over:
    the track builder that puts it there waits that long."""
    builder = next(c for c in lvl.ctx.find(lvl.root_path)["components"] if c["type"] == "TrackBuilder")
    builder["countdownDelay"] = SEARCH_SECONDS


def level(ctx, lvl):
    if lvl.mode != "race":
        return
    after_search(lvl)
    speed, traffic, prize = LEVELS[lvl.number]
    lvl.add(opponent(lvl))
    course = {"type": "RaceCourse", "opponent": {"path": f"{lvl.root_path}/Opponent", "component": "WaypointMover"},
              "opponentSpeed": speed, "trafficCars": traffic,
              "oneui": f"{ctx.canvas_path}/RacePosition/One", "twoui": f"{ctx.canvas_path}/RacePosition/Two",
              "allones": [f"{ctx.canvas_path}/{BADGES}/{c['name']}/One" for c in cars.CARS],
              "alltwos": [f"{ctx.canvas_path}/{BADGES}/{c['name']}/Two" for c in cars.CARS],
              "resultLabels": [label for label, _ in ctx.race_result],
              # Once the race is decided: the panels' own titles and the position indicator.
              "resultHides": [title for _, title in ctx.race_result] + [f"{ctx.canvas_path}/RacePosition"]}
    if prize is not None:
        c, refs = prize_canvas(lvl)
        lvl.add(c)
        course.update(refs, prizeAt=prize, prizeCar=(lvl.number % 4) + 1, gameplayui=ctx.hud_path)
    ctx.find(lvl.root_path)["components"].append(course)
