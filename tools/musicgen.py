#!/usr/bin/env python3
"""Writes the music tracks (content/resources/Music/Track0..6.json) as synthesiser recipes:
a bass line, chords and a melody over a chord progression, seeded so each track is stable.
Run from the repository root: python3 tools/musicgen.py
"""
import json
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "resources", "Music")
A4 = 440.0
SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10], "dorian": [0, 2, 3, 5, 7, 9, 10]}
# name, root midi note, scale, tempo (beats per minute), progression in scale degrees, lead wave, seed
TRACKS = [
    ("Sunny Roll", 60, "major", 120, [0, 4, 5, 3], "triangle", 1),
    ("Pipe Dreams", 57, "minor", 108, [0, 5, 3, 4], "square", 2),
    ("Coin Rush", 62, "major", 140, [0, 3, 4, 4], "square", 3),
    ("Night Ramp", 55, "dorian", 96, [0, 3, 0, 4], "sine", 4),
    ("Glass Garden", 64, "major", 112, [0, 5, 1, 4], "triangle", 5),
    ("Bomb Squad", 52, "minor", 132, [0, 6, 5, 4], "saw", 6),
    ("Finish Line", 67, "dorian", 150, [0, 1, 3, 4], "saw", 7),
]
SECONDS = 64.0


def freq(midi):
    return round(A4 * 2 ** ((midi - 69) / 12.0), 3)


def degree(root, scale, d):
    steps = SCALES[scale]
    octave, i = divmod(d, len(steps))
    return root + 12 * octave + steps[i]


def note(wave, midi, seconds, volume):
    if midi is None:
        return {"wave": "rest", "seconds": round(seconds, 4)}
    return {"wave": wave, "freq": freq(midi), "seconds": round(seconds, 4), "attack": 0.01, "decay": min(0.12, seconds / 2), "volume": volume}


def track(root, scale, bpm, progression, lead, seed):
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = 4 * beat
    bars = int(SECONDS / bar) + 1
    bass, chords, melody = [], [], []
    for b in range(bars):
        chord = progression[b % len(progression)]
        for half in range(2):
            bass.append(note("triangle", degree(root - 24, scale, chord) if half == 0 else degree(root - 24, scale, chord + 4), 2 * beat, 0.45))
        chords.append({"layers": [note("sine", degree(root - 12, scale, chord + k), bar, 0.12) for k in (0, 2, 4)]})
        t = 0.0
        while t < bar - 1e-6:
            length = rng.choice([0.5, 0.5, 1.0, 1.0, 1.5]) * beat
            length = min(length, bar - t)
            if rng.random() < 0.15:
                melody.append(note(lead, None, length, 0))
            else:
                melody.append(note(lead, degree(root, scale, chord + rng.choice([0, 2, 4, 4, 7, 9])), length, 0.22))
            t += length
    return {"kind": "clip", "synth": {"layers": [{"notes": bass}, {"notes": chords}, {"notes": melody}]}}


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, (name, root, scale, bpm, progression, lead, seed) in enumerate(TRACKS):
        doc = track(root, scale, bpm, progression, lead, seed)
        doc["note"] = name
        with open(os.path.join(OUT, f"Track{i}.json"), "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
