#!/usr/bin/env python3
"""Writes the game's icon, dist/stunttracks.svg: a car leaping off a kicker ramp at sunset,
and the same picture as coloured triangles, assets/ui/logo.json, that the loader screen draws
(VectorArt).

The icon is drawn here from plain shapes so it can be changed by editing numbers; run
`python3 tools/icon/make_icon.py` and commit the files it writes.
"""
import json
import math
import os

SIZE = 256


def car(cx, cy, angle):
    """A side view of a small stunt car, rotated by `angle` degrees about its centre."""
    body = (f'<path d="M -62 8 L -58 -10 L -30 -14 L -14 -34 L 26 -34 L 42 -14 L 62 -10 L 64 8 Z" '
            f'fill="#d6262b" stroke="#2a0d0e" stroke-width="4" stroke-linejoin="round"/>')
    glass = ('<path d="M -8 -29 L 22 -29 L 34 -15 L -20 -15 Z" fill="#9fd8f2" '
             'stroke="#2a0d0e" stroke-width="3" stroke-linejoin="round"/>')
    stripe = '<rect x="-58" y="-4" width="120" height="5" fill="#ffd23a"/>'
    wheels = ''.join(f'<circle cx="{x}" cy="10" r="15" fill="#1d1d22"/>'
                     f'<circle cx="{x}" cy="10" r="6" fill="#c9c9d0"/>' for x in (-36, 38))
    flame = ('<path d="M -64 -2 L -96 -8 L -84 2 L -100 10 L -64 6 Z" fill="#ff9a1f" '
             'stroke="#e0521a" stroke-width="2"/>')
    return (f'<g transform="translate({cx} {cy}) rotate({angle})">'
            f'{flame}{body}{glass}{stripe}{wheels}</g>')


def icon():
    sky = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#2b3f8f"/><stop offset="0.6" stop-color="#e8734a"/>'
           '<stop offset="1" stop-color="#ffc861"/></linearGradient></defs>')
    backdrop = f'<rect x="8" y="8" width="{SIZE - 16}" height="{SIZE - 16}" rx="44" fill="url(#sky)"/>'
    sun = '<circle cx="178" cy="150" r="34" fill="#fff1b8" opacity="0.9"/>'
    ground = (f'<path d="M 8 196 L {SIZE - 8} 196 L {SIZE - 8} {SIZE - 52} '
              f'Q {SIZE - 8} {SIZE - 8} {SIZE - 52} {SIZE - 8} L 52 {SIZE - 8} Q 8 {SIZE - 8} 8 {SIZE - 52} Z" '
              'fill="#3c3f47"/>')
    ramp = '<path d="M 20 196 L 104 196 L 104 150 Z" fill="#f2b233" stroke="#6b4310" stroke-width="4"/>'
    dashes = ''.join(f'<rect x="{x}" y="214" width="22" height="6" fill="#f4f4f4"/>' for x in range(120, 240, 40))
    tilt = -math.degrees(math.atan2(46, 84)) * 0.6
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">{sky}{backdrop}{sun}{ground}{ramp}{dashes}'
            f'{car(150, 104, tilt)}</svg>\n')


# ---- the same picture as triangles (x right, y down, 0..SIZE) ----

def rgb(hexstr, a=1.0):
    h = hexstr.lstrip('#')
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [a]


def fan(points, colour, centre=None):
    """Triangles of a polygon that every point of sees `centre` (default: the mean point);
    `colour` is one RGBA or a function of (x, y)."""
    if centre is None:
        centre = (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))
    col = colour if callable(colour) else (lambda x, y: colour)
    out = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        tri = []
        for x, y in (centre, a, b):
            tri += [round(x, 2), round(y, 2)] + [round(c, 4) for c in col(x, y)]
        out.append(tri)
    return out


def grown(points, by):
    """The polygon pushed out from its mean point by `by` pixels (a stroke drawn under it)."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy) or 1
        out.append((x + (x - cx) / d * by, y + (y - cy) / d * by))
    return out


def circle(cx, cy, r, n=28):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def rounded_rect(x0, y0, x1, y1, r, corners=(True, True, True, True), n=8):
    """Clockwise on screen from the top left; `corners` (tl, tr, br, bl) that are rounded."""
    pts = []
    arcs = [((x0 + r, y0 + r), 180, corners[0], (x0, y0)), ((x1 - r, y0 + r), 270, corners[1], (x1, y0)),
            ((x1 - r, y1 - r), 0, corners[2], (x1, y1)), ((x0 + r, y1 - r), 90, corners[3], (x0, y1))]
    for (cx, cy), start, rounded, corner in arcs:
        if not rounded:
            pts.append(corner)
            continue
        for i in range(n + 1):
            a = math.radians(start + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def placed(points, cx, cy, angle):
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in points]


def logo_triangles():
    stops = [(0.0, rgb('#2b3f8f')), (0.6, rgb('#e8734a')), (1.0, rgb('#ffc861'))]

    def sky(x, y):
        t = min(max((y - 8) / (SIZE - 16), 0), 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                k = (t - t0) / (t1 - t0)
                return [a + (b - a) * k for a, b in zip(c0, c1)]
        return stops[-1][1]

    tris = []
    # The backdrop in bands, so the gradient has its middle stop.
    for y0, y1 in ((8, 60), (60, 110), (110, 160), (160, 196)):
        top = y0 == 8
        band = rounded_rect(8, y0, SIZE - 8, y1, 44, corners=(top, top, False, False)) if top else \
            [(8, y0), (SIZE - 8, y0), (SIZE - 8, y1), (8, y1)]
        tris += fan(band, sky)
    tris += fan(circle(178, 150, 34), rgb('#fff1b8', 0.9))
    tris += fan(rounded_rect(8, 196, SIZE - 8, SIZE - 8, 44, corners=(False, False, True, True)), rgb('#3c3f47'))
    ramp = [(20, 196), (104, 196), (104, 150)]
    tris += fan(grown(ramp, 3), rgb('#6b4310'))
    tris += fan(ramp, rgb('#f2b233'))
    for x in range(120, 240, 40):
        tris += fan([(x, 214), (x + 22, 214), (x + 22, 220), (x, 220)], rgb('#f4f4f4'))
    tilt = -math.degrees(math.atan2(46, 84)) * 0.6
    cx, cy = 150, 104
    flame = [(-64, -2), (-96, -8), (-84, 2), (-100, 10), (-64, 6)]
    tris += fan(placed(grown(flame, 2), cx, cy, tilt), rgb('#e0521a'), centre=placed([(-72, 2)], cx, cy, tilt)[0])
    tris += fan(placed(flame, cx, cy, tilt), rgb('#ff9a1f'), centre=placed([(-72, 2)], cx, cy, tilt)[0])
    body = [(-62, 8), (-58, -10), (-30, -14), (-14, -34), (26, -34), (42, -14), (62, -10), (64, 8)]
    inside = placed([(4, -6)], cx, cy, tilt)[0]
    tris += fan(placed(grown(body, 3.5), cx, cy, tilt), rgb('#2a0d0e'), centre=inside)
    tris += fan(placed(body, cx, cy, tilt), rgb('#d6262b'), centre=inside)
    glass = [(-8, -29), (22, -29), (34, -15), (-20, -15)]
    tris += fan(placed(glass, cx, cy, tilt), rgb('#9fd8f2'))
    tris += fan(placed([(-58, -4), (62, -4), (62, 1), (-58, 1)], cx, cy, tilt), rgb('#ffd23a'))
    for x in (-36, 38):
        tris += fan(placed(circle(x, 10, 15, 20), cx, cy, tilt), rgb('#1d1d22'))
        tris += fan(placed(circle(x, 10, 6, 14), cx, cy, tilt), rgb('#c9c9d0'))
    return tris


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    with open(os.path.join(root, 'dist', 'stunttracks.svg'), 'w', encoding='utf-8') as f:
        f.write(icon())
    os.makedirs(os.path.join(root, 'assets', 'ui'), exist_ok=True)
    with open(os.path.join(root, 'assets', 'ui', 'logo.json'), 'w', encoding='utf-8') as f:
        json.dump({"comment": "Written by tools/icon/make_icon.py", "size": SIZE, "triangles": logo_triangles()},
                  f, separators=(',', ':'))
        f.write('\n')


if __name__ == '__main__':
    main()
