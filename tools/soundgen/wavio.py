"""Mono 16-bit WAV writing and a little mastering shared by every generated sound."""
import math
import wave

RATE = 22050


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def normalize(samples, target_peak):
    p = peak(samples)
    if p <= 0:
        return list(samples)
    g = target_peak / p
    return [s * g for s in samples]


def soft_limit(samples, ceiling=0.95):
    """Gentle tanh limiter: transparent below about half of the ceiling."""
    return [ceiling * math.tanh(s / ceiling) for s in samples]


def fade_edges(samples, fade_in=0.003, fade_out=0.01):
    out = list(samples)
    n_in = min(len(out), int(fade_in * RATE))
    n_out = min(len(out), int(fade_out * RATE))
    for i in range(n_in):
        out[i] *= i / n_in
    for i in range(n_out):
        out[-1 - i] *= i / n_out
    return out


def write_wav(path, samples, rate=RATE):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767))
        frames += v.to_bytes(2, "little", signed=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def read_wav(path):
    """Reads a mono 16-bit WAV (as espeak-ng writes) into floats; returns (samples, rate)."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        channels, rate = w.getnchannels(), w.getframerate()
        raw = w.readframes(w.getnframes())
    values = [int.from_bytes(raw[i:i + 2], "little", signed=True) / 32768.0 for i in range(0, len(raw), 2)]
    if channels == 2:
        values = [(values[i] + values[i + 1]) * 0.5 for i in range(0, len(values), 2)]
    return values, rate


def resample_linear(samples, src_rate, dst_rate=RATE):
    if src_rate == dst_rate:
        return list(samples)
    n = int(len(samples) * dst_rate / src_rate)
    step = src_rate / dst_rate
    out = []
    for i in range(n):
        p = i * step
        j = int(p)
        f = p - j
        a = samples[j]
        b = samples[j + 1] if j + 1 < len(samples) else 0.0
        out.append(a + (b - a) * f)
    return out
