"""The short effects and the engine loop."""
import math
import os
import shutil
import subprocess
import tempfile

import instruments
import synth
import wavio
from synth import RATE


def coin(rng):
    # Two quick square notes, B5 then E6: the familiar "got it" leap of a fourth.
    first = synth.mul(synth.osc("square", 987.77, synth.samples(0.07), 0.0, 0.5),
                      synth.adsr(synth.samples(0.07), 0.002, 1.0, 1.0, 0.01))
    n = synth.samples(0.36)
    second = synth.mul(synth.osc("square", 1318.51, n, 0.0, 0.5), synth.exp_decay(n, 9.0, 0.002))
    out = [0.0] * synth.samples(0.43)
    synth.add_into(out, 0, first, 0.8, wrap=False)
    synth.add_into(out, synth.samples(0.065), second, 0.8, wrap=False)
    return out


def checkpoint(rng):
    # A bright rising arpeggio of bells, C6 E6 G6 C7, with a soft chord under it.
    out = [0.0] * synth.samples(1.1)
    for k, note in enumerate((84, 88, 91, 96)):
        synth.add_into(out, synth.samples(0.07 * k), instruments.bell(synth.midi_hz(note), 0.2), 0.45, wrap=False)
    for note in (72, 76, 79):
        synth.add_into(out, synth.samples(0.21), instruments.pluck(synth.midi_hz(note), 0.4, "triangle", 5.0),
                       0.25, wrap=False)
    return out


def whoosh(rng):
    # Band-passed noise whose centre sweeps up then down as the swell peaks: something flying past.
    n = synth.samples(0.8)
    env = [math.sin(math.pi * (i / n)) ** 2 for i in range(n)]
    centre = [300 + 2200 * e for e in env]
    air = synth.bandpass(synth.noise(rng, n), centre, 2.5)
    return synth.mul(air, env)


def level_clear(rng):
    # A brass-like fanfare: G4 C5 E5 then a held C major chord opening up, with a cymbal.
    out = [0.0] * synth.samples(2.3)

    def brass(note, dur):
        m = synth.samples(dur + 0.35)
        tone = synth.mix(synth.osc("saw", synth.midi_hz(note), m, 0.0, 0.7),
                         synth.osc("saw", synth.midi_hz(note) * 1.004, m, 0.3, 0.7))
        env = synth.adsr(m, 0.03, 0.3, 0.75, 0.35)
        cut = [600 + 3000 * e for e in env]
        return synth.lowpass(synth.mul(tone, env), cut)

    for k, note in enumerate((67, 72, 76)):
        synth.add_into(out, synth.samples(0.14 * k), brass(note, 0.12), 0.22, wrap=False)
    for note in (60, 64, 67, 72, 76):
        synth.add_into(out, synth.samples(0.42), brass(note, 1.2), 0.16, wrap=False)
    kit = instruments.DrumKit(rng)
    synth.add_into(out, synth.samples(0.42), kit.kick, 0.5, wrap=False)
    m = synth.samples(1.6)
    cymbal = synth.mul(synth.highpass(synth.noise(rng, m), 4000), synth.exp_decay(m, 2.5, 0.002))
    synth.add_into(out, synth.samples(0.42), cymbal, 0.25, wrap=False)
    return out


def hammer_slam(rng):
    # A heavy head hitting the track: deep pitch-dropping boom, a gritty crack, a metal ring.
    n = synth.samples(1.3)
    boom = synth.mul(synth.glide_sine(synth.sweep(n, 110, 32, 0.35)), synth.exp_decay(n, 4.0, 0.001))
    crack = synth.mul(synth.lowpass(synth.noise(rng, n), 2500), synth.exp_decay(n, 22.0, 0.0005))
    ring = [0.0] * n
    for freq, amp, decay in ((311, 0.5, 7.0), (523, 0.35, 9.0), (857, 0.25, 12.0), (1291, 0.15, 16.0)):
        part = synth.mul(synth.osc("sine", freq, n, rng.random()), synth.exp_decay(n, decay, 0.001))
        synth.add_into(ring, 0, part, amp, wrap=False)
    rumble = synth.mul(synth.lowpass(synth.noise(rng, n), 180, 2), synth.exp_decay(n, 3.0, 0.02))
    return synth.mix(synth.scale(boom, 1.0), synth.scale(crack, 0.5), synth.scale(ring, 0.22),
                     synth.scale(rumble, 1.5))


def thunder(rng, distance):
    # Thunder: a crack (sharper the nearer the strike), then a low roll that swells in bursts as
    # the sound comes back from farther along the bolt, dying away over a few seconds.
    n = synth.samples(2.8 + 1.4 * distance)
    crack_n = synth.samples(0.35)
    crack = synth.mul(synth.highpass(synth.noise(rng, crack_n), 900 - 500 * distance),
                      synth.exp_decay(crack_n, 14.0 + 10 * (1 - distance), 0.001))
    rumble = synth.lowpass(synth.noise(rng, n), 140 - 50 * distance, 3)
    env = [0.0] * n
    for _ in range(7 + int(4 * distance)):
        at = rng.uniform(0.05, 0.55) * n
        width = rng.uniform(0.12, 0.5) * RATE
        amp = rng.uniform(0.45, 1.0)
        for i in range(max(0, int(at - width)), min(n, int(at + 3 * width))):
            d = (i - at) / width
            env[i] += amp * (math.exp(-d * d) if d < 0 else math.exp(-d / 1.5))
    tail = synth.exp_decay(n, 0.9 + 0.5 * (1 - distance), 0.04)
    roll = synth.mul(rumble, synth.mul(env, tail))
    out = synth.scale(roll, 3.0)
    synth.add_into(out, 0, crack, 0.9 * (1 - 0.6 * distance), wrap=False)
    return out


def crash(rng):
    # A car hitting something: a thump, a burst of crunch and a scatter of rattling bits.
    n = synth.samples(0.9)
    thump = synth.mul(synth.glide_sine(synth.sweep(n, 140, 45, 0.5)), synth.exp_decay(n, 10.0, 0.001))
    crunch = synth.mul(synth.bandpass(synth.noise(rng, n), 1200, 0.8), synth.exp_decay(n, 9.0, 0.001))
    out = synth.mix(synth.scale(thump, 0.8), synth.scale(crunch, 0.9))
    for _ in range(14):
        start = synth.samples(rng.uniform(0.03, 0.6))
        m = synth.samples(0.05)
        bit = synth.mul(synth.bandpass(synth.noise(rng, m), rng.uniform(1800, 4500), 4.0),
                        synth.exp_decay(m, 70.0, 0.0005))
        synth.add_into(out, start, bit, rng.uniform(0.3, 0.8) * math.exp(-start / RATE * 3), wrap=False)
    return out


def button_click(rng):
    # A short, soft two-step blip for on-screen buttons.
    out = [0.0] * synth.samples(0.11)
    for k, freq in enumerate((1174.66, 1567.98)):
        m = synth.samples(0.05)
        blip = synth.mul(synth.osc("triangle", freq, m), synth.exp_decay(m, 60.0, 0.001))
        synth.add_into(out, synth.samples(0.035 * k), blip, 0.7, wrap=False)
    return out


# ---- countdown voices

def _spoken(word, pitch, speed):
    """The word spoken by espeak-ng, trimmed of silence; None when espeak-ng is not installed."""
    exe = shutil.which("espeak-ng")
    if not exe:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "word.wav")
        subprocess.run([exe, "-v", "en-us", "-s", str(speed), "-p", str(pitch), "-a", "170", "-w", path, word],
                       check=True, capture_output=True)
        voice, rate = wavio.read_wav(path)
    voice = wavio.resample_linear(voice, rate)
    threshold = 0.02 * wavio.peak(voice)
    first = next((i for i, v in enumerate(voice) if abs(v) > threshold), 0)
    last = len(voice) - next((i for i, v in enumerate(reversed(voice)) if abs(v) > threshold), 0)
    voice = voice[max(0, first - synth.samples(0.01)):last + synth.samples(0.04)]
    return wavio.fade_edges(voice, 0.005, 0.03)


def _beep(freq, dur):
    n = synth.samples(dur)
    tone = synth.mix(synth.osc("sine", freq, n), synth.scale(synth.osc("sine", freq * 2, n), 0.3))
    return synth.mul(tone, synth.adsr(n, 0.005, 1.0, 1.0, 0.05))


def countdown(word, beep_hz, beep_seconds):
    """One countdown call: the spoken word if espeak-ng is there, else a beep of rising pitch."""
    pitch = {"three": 45, "two": 50, "one": 55, "go": 65}[word]
    voice = _spoken(word + ("!" if word == "go" else ""), pitch, 150 if word != "go" else 135)
    return (voice, "espeak-ng") if voice else (_beep(beep_hz, beep_seconds), "beep")


# ---- engine

ENGINE_FIRING_HZ = 40.0  # firing rate at idle; the game pitch-shifts the loop with the revs


def engine_loop(rng, seconds=1.0):
    """A one-second seamless engine loop: a rough pulse train at the firing rate plus exhaust
    rumble. Every partial has a whole number of cycles in the loop, the per-firing jitter is
    periodic and the noise is filtered around the loop twice, so it repeats without a seam."""
    n = synth.samples(seconds)
    f0 = ENGINE_FIRING_HZ
    cycles = int(round(f0 * seconds))
    jitter = [rng.uniform(0.75, 1.0) for _ in range(cycles)]  # one per firing
    out = [0.0] * n
    for k, amp in ((1, 1.0), (2, 0.55), (3, 0.4), (4, 0.22), (5, 0.16), (6, 0.1), (8, 0.06)):
        w = 2 * math.pi * f0 * k / RATE
        ph = rng.random() * 2 * math.pi
        for i in range(n):
            out[i] += amp * math.sin(w * i + ph)
    # Each firing gets its own strength: this is what makes it sound mechanical, not a tone.
    # The swell rises over a few milliseconds and has died away by the next firing, so the
    # envelope is continuous (no click per firing, no seam at the loop point).
    period = n / cycles

    def firing(i):
        c = int(i / period)
        frac = i / period - c
        swell = min(1.0, frac / 0.06) * math.exp(-max(0.0, frac - 0.06) * 5.0)
        return jitter[c % cycles], swell

    hiss = synth.loop_lowpass(synth.loop_lowpass(synth.noise(rng, n), 400), 400)
    for i in range(n):
        strength, swell = firing(i)
        out[i] = out[i] * (0.6 + 0.4 * strength * swell) + 3.5 * hiss[i] * (0.4 + 0.6 * strength * swell)
    return out


# ---- race

def search_scan(rng, seconds=2.0):
    """The opponent search's loop: a sonar ping at the start of each lap and its fainter echo,
    over a soft scanning tick that steps up in pitch eight times a lap. Everything is added
    around the loop, so the ping's tail runs into the next lap without a seam."""
    n = synth.samples(seconds)
    out = [0.0] * n
    ping_n = synth.samples(1.4)
    glide = synth.sweep(ping_n, 1480.0, 1320.0, 0.4)
    ping = synth.mul(synth.glide_sine(glide), synth.exp_decay(ping_n, 3.2, 0.004))
    synth.add_into(out, 0, ping, 0.55)
    synth.add_into(out, synth.samples(0.42), ping, 0.18)
    for k in range(8):
        tick_n = synth.samples(0.04)
        tick = synth.mul(synth.osc("triangle", 2200.0 + 160.0 * k, tick_n), synth.exp_decay(tick_n, 90.0, 0.001))
        synth.add_into(out, synth.samples(seconds * k / 8 + 0.125), tick, 0.12)
    hum = synth.loop_lowpass(synth.loop_lowpass(synth.noise(rng, n), 260), 260)
    return [x + 2.0 * h for x, h in zip(out, hum)]
