#!/usr/bin/env python3
"""Writes the game's icon, dist/stunttracks.svg: a car leaping off a kicker ramp at sunset.

The icon is drawn here from plain shapes so it can be changed by editing numbers; run
`python3 tools/icon/make_icon.py` and commit the SVG it writes.
"""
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


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'dist', 'stunttracks.svg')
    with open(os.path.normpath(out), 'w', encoding='utf-8') as f:
        f.write(icon())


if __name__ == '__main__':
    main()
