"""The centre line of a level layout, for the feature modules that place scene content near
the road (intro cameras by the start, a fly-in shot at the first jump). The road itself, its
failure volumes and everything the layout places along it are built by the game's own
TrackBuilder when the level loads (src/track/); this mirrors only where its pieces lead.

Conventions: y is up, a heading of 0 degrees runs along +z and 90 along +x; rotations are Euler
degrees [pitch, yaw, roll] as the scene files read them.
"""
import math

from ui import obj

STEP = 1.0  # metres between centre-line samples
RUNUP = 20.0  # metres of road behind the car's start


def r3(v):
    return [round(float(c), 3) for c in v]


def forward(heading):
    h = math.radians(heading)
    return math.sin(h), math.cos(h)


class Track:
    """Centre line of the road top: samples (s, x, y, z, heading) every STEP metres and at piece ends."""

    def __init__(self, layout):
        self.width = float(layout.get("width", 12))
        self.material = layout.get("material", "Asphalt")
        start = layout.get("start", {})
        x, y, z = start.get("position", [0, 0, 0])
        heading = float(start.get("heading", 0))
        # The road begins a run-up behind the car's start, so the car never stands on an edge.
        self.start_s = float(layout.get("runup", RUNUP))
        fx, fz = forward(heading)
        x, z = x - fx * self.start_s, z - fz * self.start_s
        self.samples = [(0.0, x, y, z, heading)]
        self.gaps = []
        self.segments = []  # (kind, s0, s1, start(x,y,z,h), end(x,y,z,h), piece) for the road builder
        s = 0.0
        for piece in [{"kind": "straight", "length": self.start_s}] + list(layout["pieces"]):
            kind = piece["kind"]
            p0 = (x, y, z, heading)
            s0 = s
            if kind in ("turn", "curve", "bank"):
                angle = float(piece["angle"])
                radius = float(piece.get("radius", 30))
                length = abs(math.radians(angle)) * radius
                n = max(1, int(math.ceil(length / STEP)))
                cx, cz = x, z
                for i in range(1, n + 1):
                    t = i / n
                    h0 = heading + angle * (i - 1) / n
                    h1 = heading + angle * t
                    # chord of the arc between two samples, along the mean heading
                    chord = 2 * radius * math.sin(abs(math.radians(h1 - h0)) / 2)
                    fx, fz = forward((h0 + h1) / 2)
                    cx, cz = cx + fx * chord, cz + fz * chord
                    self.samples.append((s0 + length * t, cx, y, cz, h1))
                x, z, heading = cx, cz, heading + angle
                s += length
            elif kind == "loop":
                # A loop comes down one road width and a half to the right of where it went up.
                radius = float(piece.get("radius", 10))
                length = 2 * math.pi * radius
                shift = float(piece.get("width", self.width)) + 1.5
                h = math.radians(heading)
                x, z = x + math.cos(h) * shift, z - math.sin(h) * shift
                self.samples.append((s0 + length, x, y, z, heading))
                s += length
            else:
                length = float(piece["length"])
                rise = float(piece.get("rise", 0)) - float(piece.get("drop", 0))
                fx, fz = forward(heading)
                n = max(1, int(math.ceil(length / STEP)))
                for i in range(1, n + 1):
                    t = i / n
                    self.samples.append((s0 + length * t, x + fx * length * t, y + rise * t, z + fz * length * t,
                                         heading))
                x, y, z = x + fx * length, y + rise, z + fz * length
                s += length
                if kind == "gap":
                    self.gaps.append((s0, s))
            self.segments.append((kind, s0, s, p0, (x, y, z, heading), piece))
        self.length = s

    def at(self, s):
        """(position [x, y, z], heading degrees) on the road top at distance s (clamped to the track)."""
        s = min(max(s, 0.0), self.length)
        lo, hi = 0, len(self.samples) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.samples[mid][0] <= s:
                lo = mid
            else:
                hi = mid
        a, b = self.samples[lo], self.samples[hi]
        t = 0.0 if b[0] == a[0] else (s - a[0]) / (b[0] - a[0])
        pos = [a[i] + (b[i] - a[i]) * t for i in (1, 2, 3)]
        return pos, a[4] + (b[4] - a[4]) * t

    def in_gap(self, s):
        return any(g0 < s < g1 for g0, g1 in self.gaps)

    def bounds(self):
        xs = [p[1] for p in self.samples]
        ys = [p[2] for p in self.samples]
        zs = [p[3] for p in self.samples]
        return (min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))


def node(name, components=(), children=(), position=None, rotation=None, scale=None, tag=None, layer=None,
         active=True, oid=None):
    """An object dict with an optional transform and layer (ui.obj without them)."""
    o = obj(name, components, children, active, oid, tag)
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if rotation is not None:
        t["rotation"] = r3(rotation)
    if scale is not None:
        t["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    if t:
        o["transform"] = t
    if layer:
        o["layer"] = layer
    return o
