"""The band: pad, bass, arpeggio pluck, bell lead and a small drum kit."""
import math

import synth
from synth import RATE


def pad(freq, dur, bright=0.5):
    """Two detuned saws, slow swell, darkened: the chord bed."""
    n = synth.samples(dur + 0.5)
    a = synth.osc("saw", freq * 2 ** (6 / 1200), n, 0.0, bright)
    b = synth.osc("saw", freq * 2 ** (-6 / 1200), n, 0.37, bright)
    env = synth.adsr(n, 0.25, 0.8, 0.8, 0.5)
    body = [(x + y) * e for x, y, e in zip(a, b, env)]
    return synth.lowpass(body, 900 + 900 * bright, passes=2)


def bass(freq, dur, tone="round"):
    n = synth.samples(dur + 0.08)
    if tone == "round":
        core = synth.mix(synth.osc("triangle", freq, n), synth.scale(synth.osc("sine", freq / 2, n), 0.5))
        cutoff = 700
    else:  # "buzz": a saw for driving tracks
        core = synth.osc("saw", freq, n, 0.0, 0.35)
        cutoff = 500
    env = synth.adsr(n, 0.006, 0.25, 0.7, 0.07)
    return synth.lowpass(synth.mul(core, env), cutoff)


def pluck(freq, dur, shape="square", decay=9.0):
    """Short bright note with a falling filter, for arpeggios."""
    n = synth.samples(min(dur, 0.6) + 0.25)
    raw = synth.osc(shape, freq, n, 0.0, 0.6)
    env = synth.exp_decay(n, decay, 0.003)
    cut = [900 + 4500 * e for e in env]
    return synth.lowpass(synth.mul(raw, env), cut)


def bell(freq, dur):
    """Two-operator FM with a 1:1 ratio: an electric-piano bell that stays in tune with the chords."""
    n = synth.samples(dur + 0.8)
    env = synth.exp_decay(n, 3.5, 0.004)
    mod_env = synth.exp_decay(n, 7.0, 0.001)
    out = [0.0] * n
    w = 2 * math.pi * freq / RATE
    for i in range(n):
        out[i] = env[i] * math.sin(w * i + 1.4 * mod_env[i] * math.sin(w * i))
    return out


class DrumKit:
    """One hit of each drum, rendered once per track so a loop's hits match exactly."""

    def __init__(self, rng, tune=1.0):
        self.kick = self._kick(rng, tune)
        self.snare = self._snare(rng, tune)
        self.hat = self._hat(rng, 70.0)
        self.open_hat = self._hat(rng, 14.0)
        self.clap = self._clap(rng)

    @staticmethod
    def _kick(rng, tune):
        n = synth.samples(0.35)
        freqs = [(45 + 95 * math.exp(-i / RATE * 28)) * tune for i in range(n)]
        body = synth.mul(synth.glide_sine(freqs), synth.exp_decay(n, 8.0, 0.001))
        click = synth.mul(synth.lowpass(synth.noise(rng, n), 3000), synth.exp_decay(n, 300.0, 0.0005))
        return synth.mix(body, synth.scale(click, 0.3))

    @staticmethod
    def _snare(rng, tune):
        n = synth.samples(0.25)
        rattle = synth.mul(synth.highpass(synth.noise(rng, n), 1800), synth.exp_decay(n, 16.0, 0.001))
        tone = synth.mul(synth.osc("sine", 190 * tune, n), synth.exp_decay(n, 30.0, 0.001))
        return synth.mix(synth.scale(rattle, 0.7), synth.scale(tone, 0.6))

    @staticmethod
    def _hat(rng, decay):
        n = synth.samples(min(0.5, 6.0 / decay))
        hiss = synth.highpass(synth.highpass(synth.noise(rng, n), 6000), 6000)
        return synth.scale(synth.mul(hiss, synth.exp_decay(n, decay, 0.0005)), 0.9)

    @staticmethod
    def _clap(rng):
        n = synth.samples(0.22)
        burst = synth.bandpass(synth.noise(rng, n), 1500, 1.5)
        env = [0.0] * n
        for start in (0.0, 0.011, 0.022):  # three quick slaps, then the tail
            s = synth.samples(start)
            for i in range(s, n):
                env[i] = max(env[i], math.exp(-(i - s) / RATE * (45 if start < 0.02 else 14)))
        return synth.scale(synth.mul(burst, env), 2.0)
