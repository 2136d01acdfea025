"""Building blocks: band-limited wavetable oscillators, envelopes, filters, noise, mixing.

Everything works on plain lists of floats at wavio.RATE. Loops are rendered into a buffer of
the loop's length and every write wraps around, so a note ringing past the end of the loop
sounds again at its start and the loop joins without a seam.
"""
import math

from wavio import RATE

TABLE_SIZE = 2048
_tables = {}


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _table(shape, harmonics):
    key = (shape, harmonics)
    t = _tables.get(key)
    if t is not None:
        return t
    if shape == "sine":
        partials = [(1, 1.0)]
    elif shape == "saw":
        partials = [(k, 1.0 / k) for k in range(1, harmonics + 1)]
    elif shape == "square":
        partials = [(k, 1.0 / k) for k in range(1, harmonics + 1, 2)]
    elif shape == "triangle":
        partials = [(k, (-1) ** ((k - 1) // 2) / (k * k)) for k in range(1, harmonics + 1, 2)]
    else:
        raise ValueError(shape)
    t = [0.0] * (TABLE_SIZE + 1)
    for k, a in partials:
        w = 2.0 * math.pi * k / TABLE_SIZE
        for i in range(TABLE_SIZE):
            t[i] += a * math.sin(w * i)
    top = max(abs(x) for x in t) or 1.0
    t = [x / top for x in t]
    t[TABLE_SIZE] = t[0]
    _tables[key] = t
    return t


def osc(shape, freq, n, phase=0.0, brightness=1.0):
    """n samples of a band-limited waveform; brightness < 1 keeps fewer harmonics."""
    harmonics = max(1, min(48, int(9000.0 * brightness / max(freq, 1.0))))
    table = _table(shape, harmonics)
    inc = freq * TABLE_SIZE / RATE
    p = (phase % 1.0) * TABLE_SIZE
    out = [0.0] * n
    size = TABLE_SIZE
    for i in range(n):
        j = int(p)
        f = p - j
        a = table[j]
        out[i] = a + (table[j + 1] - a) * f
        p += inc
        if p >= size:
            p -= size
    return out


def adsr(n, attack, decay, sustain, release, hold=None):
    """Envelope of n samples: linear attack, exponential decay to sustain, release at `hold`
    seconds (default: the note's end less the release time)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    off = n - r if hold is None else min(n, int(hold * RATE))
    k = math.exp(-1.0 / max(1.0, decay * RATE))
    env = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < a:
            level = i / a
        elif i < off:
            level = sustain + (level - sustain) * k
        env[i] = level
    start = env[off - 1] if 0 < off <= n else level
    for i in range(max(off, 0), n):
        env[i] = start * (1.0 - (i - off) / r)
    return env


def exp_decay(n, rate_per_second, attack=0.002):
    a = max(1, int(attack * RATE))
    k = math.exp(-rate_per_second / RATE)
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        out[i] = level * min(1.0, i / a)
        level *= k
    return out


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def scale(x, g):
    return [a * g for a in x]


def mix(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def lowpass(x, cutoff, passes=1):
    """One-pole low-pass; `cutoff` in Hz (a number, or a list per sample)."""
    out = list(x)
    for _ in range(passes):
        y = 0.0
        if isinstance(cutoff, (int, float)):
            a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
            for i, v in enumerate(out):
                y += a * (v - y)
                out[i] = y
        else:
            for i, v in enumerate(out):
                a = 1.0 - math.exp(-2.0 * math.pi * cutoff[i] / RATE)
                y += a * (v - y)
                out[i] = y
    return out


def loop_lowpass(x, cutoff):
    """One-pole low-pass of a loop: a first lap warms the filter up, so the end meets the start."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    y = 0.0
    for v in x:
        y += a * (v - y)
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, centre, q):
    """Two-pole state-variable band-pass; `centre` a number or a list per sample."""
    out = [0.0] * len(x)
    low = band = 0.0
    damp = 1.0 / q
    fixed = isinstance(centre, (int, float))
    f = 2.0 * math.sin(math.pi * min(centre, RATE / 6) / RATE) if fixed else 0.0
    for i, v in enumerate(x):
        if not fixed:
            f = 2.0 * math.sin(math.pi * min(centre[i], RATE / 6) / RATE)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def sweep(n, start_hz, end_hz, curve=1.0):
    """Per-sample frequencies gliding exponentially from start to end."""
    if n <= 1:
        return [start_hz] * n
    ratio = end_hz / start_hz
    return [start_hz * ratio ** ((i / (n - 1)) ** curve) for i in range(n)]


def glide_sine(freqs, phase=0.0):
    out = [0.0] * len(freqs)
    p = phase
    for i, f in enumerate(freqs):
        out[i] = math.sin(2.0 * math.pi * p)
        p += f / RATE
    return out


def add_into(buf, start, signal, gain=1.0, wrap=True):
    """Adds `signal` into `buf` at sample `start`, wrapping around the end when `wrap`."""
    n = len(buf)
    for i, v in enumerate(signal):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def echo_loop(buf, delay_seconds, feedback, wet):
    """Feedback echo over a loop: run twice around so the tail of the end feeds the start."""
    n = len(buf)
    d = max(1, int(delay_seconds * RATE))
    line = [0.0] * n
    for _ in range(2):
        for i in range(n):
            line[i] = buf[i] + feedback * line[(i - d) % n]
    return [buf[i] + wet * line[(i - d) % n] for i in range(n)]


def seconds(n_samples):
    return n_samples / RATE


def samples(sec):
    return int(round(sec * RATE))
