#!/usr/bin/env python3
"""Generates every sound the game ships: effects, countdown voices, jukebox and background
music loops and the engine loop, as mono 16-bit 22.05 kHz WAVs, plus the index effects.json.

Usage: python3 tools/soundgen/soundgen.py [--out DIR] [--only NAME ...]

Only Python's standard library is needed. If espeak-ng is installed the countdown is spoken,
otherwise it is a row of beeps of rising pitch. Seeds are fixed: a rerun rebuilds the same
files (the spoken words may differ between espeak-ng versions).
"""
import argparse
import json
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import music  # noqa: E402
import wavio  # noqa: E402

# The effect list, in the order the game addresses it by index.
EFFECTS = [
    (0, "coin", "coin picked up, goal or bonus trigger, air-bonus steps (pitch rising), garage shows another car"),
    (1, "countdown_three", "countdown 'three'; also a menu panel closing"),
    (2, "countdown_two", "countdown 'two'; also a car bought in the garage"),
    (3, "countdown_one", "countdown 'one'; also a menu panel opening"),
    (4, "countdown_go", "countdown 'go'; also a level opened from the menu"),
    (5, "checkpoint", "the car passes a checkpoint"),
    (6, "whoosh", "spare: not played by the game's code"),
    (7, "level_clear", "the level is cleared"),
    (8, "hammer_slam", "a hammer hits the track near the car"),
    (9, "crash", "spare: not played by the game's code"),
    (10, "button_click", "a gameplay button acts (resume, home, next level, reload, reset car)"),
]

SYNTHS = {
    "coin": effects.coin, "checkpoint": effects.checkpoint, "whoosh": effects.whoosh,
    "level_clear": effects.level_clear, "hammer_slam": effects.hammer_slam, "crash": effects.crash,
    "button_click": effects.button_click,
}
# Clips of the lightning on the tracks (not in the effect index): a near, a middle and a far strike.
THUNDER = [("thunder_1", 0.0), ("thunder_2", 0.5), ("thunder_3", 1.0)]
COUNTDOWN = {  # word, fallback beep: rising pitch, the last one longer
    "countdown_three": ("three", 523.25, 0.25), "countdown_two": ("two", 587.33, 0.25),
    "countdown_one": ("one", 659.25, 0.25), "countdown_go": ("go", 1046.5, 0.6),
}
EFFECT_PEAK = 0.89   # about -1 dBFS
MUSIC_DIR = "music"


def effect_samples(name, seed):
    rng = random.Random(seed)
    if name in COUNTDOWN:
        word, hz, dur = COUNTDOWN[name]
        samples, how = effects.countdown(word, hz, dur)
    else:
        samples, how = SYNTHS[name](rng), "synth"
    return wavio.fade_edges(wavio.normalize(samples, EFFECT_PEAK), 0.001, 0.01), how


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "audio"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out, help="the assets/audio folder")
    ap.add_argument("--only", nargs="*", help="build only these names (the index is still written)")
    args = ap.parse_args()
    out = args.out
    os.makedirs(os.path.join(out, MUSIC_DIR), exist_ok=True)
    wanted = set(args.only or [])

    def build(name, rel, make):
        if wanted and name not in wanted:
            return
        t = time.time()
        samples, how = make()
        wavio.write_wav(os.path.join(out, rel), samples)
        print(f"  {rel:<34} {len(samples) / wavio.RATE:6.2f} s  {how:<9} ({time.time() - t:.1f} s)")

    index = {
        "format": "mono 16-bit PCM WAV, 22050 Hz; paths relative to the assets folder",
        "effects": [], "jukebox": [], "background": [], "engine": None,
    }
    print("effects:")
    for i, name, use in EFFECTS:
        rel = f"{name}.wav"
        build(name, rel, lambda name=name, i=i: effect_samples(name, 1000 + i))
        index["effects"].append({"index": i, "name": name, "file": f"audio/{rel}", "use": use})

    print("weather:")
    index["thunder"] = []
    for i, (name, distance) in enumerate(THUNDER):
        rel = f"{name}.wav"
        build(name, rel, lambda i=i, distance=distance: (wavio.fade_edges(wavio.normalize(
            effects.thunder(random.Random(500 + i), distance), EFFECT_PEAK), 0.001, 0.05), "synth"))
        index["thunder"].append({"name": name, "file": f"audio/{rel}"})

    print("music:")
    for group, tracks in (("jukebox", music.JUKEBOX), ("background", music.BACKGROUND)):
        for i, track in enumerate(tracks):
            rel = f"{MUSIC_DIR}/{track.name}.wav"
            build(track.name, rel, lambda track=track: (music.render(track), f"{track.bpm} bpm"))
            index[group].append({"index": i, "name": track.name, "title": track.title, "file": f"audio/{rel}",
                                 "key": track.key, "bpm": track.bpm, "bars": track.bars,
                                 "seconds": round(track.length_seconds(), 3), "loop": True})

    print("race:")
    index["race"] = []
    build("search_scan", "search_scan.wav",
          lambda: (wavio.normalize(effects.search_scan(random.Random(400)), 0.7), "loop"))
    index["race"].append({"name": "search_scan", "file": "audio/search_scan.wav", "loop": True,
                          "use": "the opponent search screen, while it searches"})
    for track in music.RACE:
        rel = f"{MUSIC_DIR}/{track.name}.wav"
        build(track.name, rel, lambda track=track: (music.render(track), f"{track.bpm} bpm"))
        index["race"].append({"name": track.name, "title": track.title, "file": f"audio/{rel}", "key": track.key,
                              "bpm": track.bpm, "bars": track.bars, "seconds": round(track.length_seconds(), 3),
                              "loop": True, "use": "the opponent search screen's music"})

    print("engine:")
    build("engine_loop", "engine_loop.wav",
          lambda: (wavio.normalize(effects.engine_loop(random.Random(300)), 0.8), "loop"))
    index["engine"] = {"name": "engine_loop", "file": "audio/engine_loop.wav", "loop": True,
                       "firing_hz_at_pitch_1": effects.ENGINE_FIRING_HZ}

    with open(os.path.join(out, "effects.json"), "w") as f:
        json.dump(index, f, indent=2)
        f.write("\n")
    print(f"wrote {os.path.join(out, 'effects.json')}")


if __name__ == "__main__":
    main()
