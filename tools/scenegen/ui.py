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


# The look every screen shares: rounded cards and buttons with a soft top-lit gradient and a drop
# shadow, text with a dark rim so it reads over the 3D view.
OUTLINE = [0.02, 0.03, 0.08, 0.75]
CARD_STYLE = {"cornerRadius": 36, "gradient": 0.35, "shadow": 28,
              "borderWidth": 3, "borderColor": [1, 1, 1, 0.12]}


def image(color, sprite=None, **extra):
    # Sprites are named for the artwork to come; until then the renderer draws flat colours.
    c = {"type": "Image", "color": color}
    c.update(extra)
    return c


def styled(color, radius=24, gradient=0.35, shadow=16, border=(1, 1, 1, 0.22), border_width=3, **extra):
    """A rounded, lit plate (buttons, boxes)."""
    return image(color, cornerRadius=radius, gradient=gradient, shadow=shadow, borderWidth=border_width,
                 borderColor=list(border), **extra)


def card(name, size, pos=(0, 0), color=(0.07, 0.1, 0.2, 0.94), children=(), anchor=(0.5, 0.5)):
    """The rounded panel a screen's content sits on; takes no pointer, so it covers nothing."""
    return obj(name, [rect(pos, size, anchor), dict(image(list(color), raycastTarget=False), **CARD_STYLE)],
               children)


def icon(name, shape, size=(80, 80), pos=(0, 0), color=WHITE, crossed=False, anchor=(0.5, 0.5), active=True):
    c = {"type": "VectorIcon", "icon": shape, "color": list(color), "raycastTarget": False}
    if crossed:
        c["crossed"] = True
    return obj(name, [rect(pos, size, anchor), c], active=active)


def transition(slide=(0, 0), pop=0.94, duration=0.25):
    return {"type": "UiTransition", "slide": list(slide), "pop": pop, "duration": duration}


def text(s, size=40, color=WHITE, align="MiddleCenter"):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if size >= 26:
        t["outlineColor"] = OUTLINE
    return t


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


def panel(name, color, children=(), active=True, extra=(), card_size=None, card_pos=(0, 0)):
    """A full-screen layer that fades in when shown; `card_size` puts a rounded card behind its
    content."""
    kids = ([card("Card", card_size, card_pos)] if card_size else []) + list(children)
    return obj(name, [rect(stretch=True), image(color, raycastTarget=True), transition()] + list(extra), kids, active)


def label(name, s, pos, size=(600, 80), font=40, color=WHITE, anchor=(0.5, 0.5), align="MiddleCenter"):
    return obj(name, [rect(pos, size, anchor), text(s, font, color, align)])


def button(name, caption, pos, calls, size=(360, 100), color=(0.95, 0.55, 0.1, 1), font=40, anchor=(0.5, 0.5),
           interactable=True, children=(), active=True, extra=(), glyph=None):
    """A rounded, lit button; `glyph` names a VectorIcon drawn on it (the caption, if any, then
    sits to its right)."""
    kids = []
    if glyph:
        side = min(size) * 0.62
        at = (-(size[0] / 2) + side * 0.5 + 22, 0) if caption else (0, 0)
        kids.append(icon("Icon", glyph, (side, side), at))
    if caption:
        label_rect = rect((side * 0.5 + 10, 0), (size[0] - side - 30, size[1])) if glyph else rect(stretch=True)
        kids.append(obj("Label", [label_rect, text(caption, font)]))
    radius = min(28, min(size) // 4)
    return obj(name, [rect(pos, size, anchor), styled(list(color), radius=radius),
                      {"type": "Button", "interactable": interactable, "onClick": list(calls)}] + list(extra),
               kids + list(children), active)
