"""Looping music tracks: a chord progression played by pad, bass, arpeggio, optional stabs and
bell lead, and a drum pattern. Each track is one seamless loop of whole bars."""
import math
import random

import instruments
import synth
import wavio

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {  # longest names first when parsing
    "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10], "sus2": [0, 2, 7], "sus4": [0, 5, 7],
    "7": [0, 4, 7, 10], "m": [0, 3, 7], "": [0, 4, 7],
}


def parse_chord(name):
    pc = NOTE_PC[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pc, rest = pc + 1, rest[1:]
    elif rest.startswith("b"):
        pc, rest = pc - 1, rest[1:]
    for q in sorted(QUALITIES, key=len, reverse=True):
        if rest == q:
            return pc % 12, QUALITIES[q]
    raise ValueError(f"unknown chord {name}")


def voice_near(pc, intervals, low, high):
    """Chord tones as MIDI notes, each folded into [low, high)."""
    notes = []
    for iv in intervals:
        n = low + (pc + iv - low) % 12
        while n >= high:
            n -= 12
        notes.append(n)
    return sorted(notes)


class Track:
    def __init__(self, name, title, key, bpm, chords, bass, drums, seed,
                 arp=None, stabs=None, lead=None, bass_tone="round", pad_bright=0.5,
                 levels=None, fill=None, echo=0.375):
        self.name, self.title, self.key, self.bpm = name, title, key, bpm
        self.chords = chords          # one chord name per bar
        self.bass = bass              # 16 steps: R root, F fifth, O octave, '-' hold, '.' rest
        self.drums = drums            # {"kick": "x...", ...}, 16 steps a bar
        self.fill = fill or {}        # replaces drum lanes in the last bar
        self.arp = arp                # (steps per note, order, shape) or None
        self.stabs = stabs            # 16 steps of 'x' where the chord is struck short
        self.lead = lead              # [(step, length, chord tone index)] played every bar
        self.bass_tone = bass_tone
        self.pad_bright = pad_bright
        self.echo = echo              # echo time in beats for the arpeggio and lead
        self.levels = {"pad": 0.07, "bass": 0.32, "arp": 0.10, "stab": 0.07, "lead": 0.13,
                       "kick": 0.55, "snare": 0.30, "hat": 0.10, "open_hat": 0.09, "clap": 0.22}
        self.levels.update(levels or {})
        self.seed = seed

    @property
    def bars(self):
        return len(self.chords)

    def length_seconds(self):
        return self.bars * 4 * 60.0 / self.bpm


def render(track):
    rng = random.Random(track.seed)
    step = 60.0 / track.bpm / 4            # a sixteenth, in seconds
    total = synth.samples(track.bars * 16 * step)
    at = lambda s: int(round(s * step * wavio.RATE))  # noqa: E731  sample index of a step
    dry = [0.0] * total
    wet_bus = [0.0] * total                 # arpeggio and lead go through the echo
    lv = track.levels
    kit = instruments.DrumKit(rng)

    for bar, name in enumerate(track.chords):
        pc, intervals = parse_chord(name)
        base = bar * 16
        # Pad: the chord held for the bar, voiced around middle C.
        for note in voice_near(pc, intervals, 55, 67):
            synth.add_into(dry, at(base), instruments.pad(synth.midi_hz(note), 16 * step, track.pad_bright),
                           lv["pad"])
        # Bass.
        root = 33 + (pc - 9) % 12
        pattern = track.bass
        i = 0
        while i < 16:
            ch = pattern[i]
            if ch in "RFO":
                length = 1
                while i + length < 16 and pattern[i + length] == "-":
                    length += 1
                note = root + {"R": 0, "F": 7, "O": 12}[ch]
                synth.add_into(dry, at(base + i), instruments.bass(synth.midi_hz(note), length * step * 0.92,
                                                                    track.bass_tone), lv["bass"])
                i += length
            else:
                i += 1
        # Arpeggio over two octaves of chord tones.
        if track.arp:
            every, order, shape = track.arp
            tones = voice_near(pc, intervals, 64, 76)
            tones = tones + [t + 12 for t in tones]
            if order == "updown":
                tones = tones + tones[-2:0:-1]
            for k, s in enumerate(range(0, 16, every)):
                note = tones[k % len(tones)]
                synth.add_into(wet_bus, at(base + s), instruments.pluck(synth.midi_hz(note), every * step, shape),
                               lv["arp"])
        if track.stabs:
            for s, ch in enumerate(track.stabs):
                if ch == "x":
                    for note in voice_near(pc, intervals, 60, 72):
                        synth.add_into(dry, at(base + s),
                                       instruments.pluck(synth.midi_hz(note), step, "saw", 22.0), lv["stab"])
        if track.lead:
            tones = voice_near(pc, intervals, 72, 84)
            tones = tones + [t + 12 for t in tones]
            for s, length, idx in track.lead:
                synth.add_into(wet_bus, at(base + s),
                               instruments.bell(synth.midi_hz(tones[idx % len(tones)]), length * step), lv["lead"])
        # Drums.
        lanes = dict(track.drums)
        if bar == track.bars - 1:
            lanes.update(track.fill)
        for lane, hits in lanes.items():
            sound = getattr(kit, lane)
            for s, ch in enumerate(hits):
                if ch in "xX":
                    accent = 1.0 if ch == "X" or s % 4 == 0 else 0.8
                    synth.add_into(dry, at(base + s), sound, lv[lane] * accent * rng.uniform(0.92, 1.0))

    beat = 60.0 / track.bpm
    wet = synth.echo_loop(wet_bus, track.echo * beat, 0.35, 0.45)
    out = [a + b for a, b in zip(dry, wet)]
    rms = math.sqrt(sum(x * x for x in out) / len(out))
    out = wavio.soft_limit(synth.scale(out, 0.16 / rms), 0.95)
    return out


FOUR = "x...x...x...x..."
BACKBEAT = "....x.......x..."
OFFBEAT_HAT = "..x...x...x...x."
EIGHTHS = "x.x.x.x.x.x.x.x."
SIXTEENTHS = "xxxxxxxxxxxxxxxx"

JUKEBOX = [
    Track("sunny_drive", "Sunny Drive", "C major", 104, ["C", "G", "Am", "F"],
          bass="R--.R-O-R--.F-O-", arp=(1, "updown", "square"), seed=101,
          drums={"kick": FOUR, "snare": BACKBEAT, "hat": OFFBEAT_HAT},
          lead=[(0, 3, 2), (4, 2, 1), (6, 4, 0), (12, 2, 1), (14, 2, 2)]),
    Track("night_circuit", "Night Circuit", "A minor", 112, ["Am", "F", "C", "G"],
          bass="R-R-R-R-R-R-R-O-", bass_tone="buzz", arp=(1, "up", "square"), seed=102,
          drums={"kick": "x.......x.......", "clap": BACKBEAT, "hat": EIGHTHS},
          fill={"snare": "........x.x.xxxx"}, levels={"arp": 0.08}),
    Track("stunt_funk", "Stunt Funk", "E minor", 96, ["Em7", "A7", "Em7", "Bm7"],
          bass="R..R..O.R.R..F.O", stabs="..x...x...x..x..", seed=103,
          drums={"kick": "x..x..x...x..x..", "snare": "....x..x.x..x...", "hat": SIXTEENTHS},
          lead=[(0, 2, 3), (3, 1, 2), (4, 2, 1), (8, 4, 0)], levels={"hat": 0.07}),
    Track("coastal_cruise", "Coastal Cruise", "F major", 92, ["F", "Dm", "Bb", "C"],
          bass="R-----F-R-----O-", arp=(2, "updown", "triangle"), seed=104, pad_bright=0.35,
          drums={"kick": "x.......x.x.....", "snare": "........x.......", "hat": EIGHTHS},
          lead=[(0, 6, 2), (6, 2, 3), (8, 8, 1)], levels={"arp": 0.14}),
    Track("turbo_rush", "Turbo Rush", "G minor", 150,
          ["Gm", "Eb", "Bb", "F", "Gm", "Eb", "Cm", "D"],
          bass="R.O.R.O.R.O.R.O.", bass_tone="buzz", arp=(1, "up", "saw"), seed=105,
          drums={"kick": FOUR, "snare": BACKBEAT, "open_hat": OFFBEAT_HAT},
          fill={"snare": "....x...x.x.xxxx"}, levels={"arp": 0.07}, echo=0.75),
    Track("desert_jump", "Desert Jump", "D minor", 100, ["Dm7", "G", "Dm7", "C"],
          bass="R--.--R-F--.R-.-", arp=(2, "up", "triangle"), seed=106,
          drums={"kick": "x.....x...x.....", "snare": BACKBEAT, "hat": SIXTEENTHS},
          lead=[(0, 2, 0), (2, 2, 1), (4, 4, 2), (10, 2, 3), (12, 4, 2)],
          levels={"hat": 0.05, "arp": 0.12}),
    Track("sky_ramps", "Sky Ramps", "B-flat major", 116, ["Bb", "Gm", "Eb", "F"],
          bass="R.R.R.R.F.F.O.O.", arp=(1, "updown", "square"), seed=107, pad_bright=0.6,
          drums={"kick": FOUR, "clap": BACKBEAT, "open_hat": OFFBEAT_HAT, "hat": "x...x...x...x..."},
          levels={"hat": 0.05}),
    Track("garage_groove", "Garage Groove", "E-flat major", 108, ["Fm7", "Bb7", "Ebmaj7", "Cm7"],
          bass="R---F---O---F---", stabs="......x.......x.", seed=108, pad_bright=0.3,
          drums={"kick": "x......x..x.....", "snare": BACKBEAT, "hat": EIGHTHS},
          lead=[(2, 2, 2), (4, 2, 3), (6, 6, 4), (14, 2, 1)]),
]

BACKGROUND = [
    Track("menu_theme", "Menu Theme", "A major", 84, ["A", "E", "F#m", "D"],
          bass="R-------F-------", arp=(2, "updown", "triangle"), seed=201, pad_bright=0.4,
          drums={"kick": "x...............", "hat": OFFBEAT_HAT},
          levels={"pad": 0.09, "arp": 0.12, "hat": 0.05}, echo=0.75),
]

# The race's own: the opponent search, tense and waiting (a minor pedal, a pulsing bass).
RACE = [
    Track("opponent_search", "Opponent Search", "C minor", 124, ["Cm", "Cm", "Ab", "G", "Cm", "Cm", "Fm", "G"],
          bass="R.R.R.R.R.R.R.O.", bass_tone="buzz", arp=(1, "up", "saw"), seed=301, pad_bright=0.3,
          drums={"kick": "x.......x.......", "hat": OFFBEAT_HAT, "clap": "............x..."},
          lead=[(0, 4, 2), (8, 4, 1)], levels={"arp": 0.06, "hat": 0.06}, echo=0.75),
]
