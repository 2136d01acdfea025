"""Small builders for scene-file UI objects (1920x1080 reference canvas)."""

WHITE = [1, 1, 1, 1]

# The bottom banner ad runs along the whole bottom edge, a fifteenth of the screen width tall
# (50..90 screen pixels): on the 16:9 screens where it takes that fifteenth, the 1280x720 window
# included, that is up to 128 reference pixels. Bottom-anchored controls stand above this strip.
BANNER_STRIP = 130
# The rectangle ad (300x250 screen pixels) in the top right corner, in reference pixels on a
# 1280x720 screen; panels keep out of it.
RECT_AD = (450, 375)
GAP = 20  # between a control and the strip, or two neighbouring controls


def above_banner(height, extra=0):
    """The centre height of a bottom-anchored control of `height` that stands on the banner strip."""
    return BANNER_STRIP + GAP + extra + height // 2


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(color, sprite=None, **extra):
    # Sprites are named for the artwork to come; until then the renderer draws flat colours.
    c = {"type": "Image", "color": color}
    c.update(extra)
    return c


def text(s, size=40, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}


def call(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def obj(name, components=(), children=(), active=True, oid=None, tag=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def panel(name, color, children=(), active=True, extra=()):
    return obj(name, [rect(stretch=True), image(color, raycastTarget=True)] + list(extra), children, active)


def label(name, s, pos, size=(600, 80), font=40, color=WHITE, anchor=(0.5, 0.5), align="MiddleCenter"):
    return obj(name, [rect(pos, size, anchor), text(s, font, color, align)])


def button(name, caption, pos, calls, size=(360, 100), color=(0.95, 0.55, 0.1, 1), font=40, anchor=(0.5, 0.5),
           interactable=True, children=(), active=True, extra=()):
    kids = [obj("Label", [rect(stretch=True), text(caption, font)])] if caption else []
    return obj(name, [rect(pos, size, anchor), image(list(color)),
                      {"type": "Button", "interactable": interactable, "onClick": list(calls)}] + list(extra),
               kids + list(children), active)
