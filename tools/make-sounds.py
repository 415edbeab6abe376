#!/usr/bin/env python3
"""Generates the eleven sound cues of KELM ATC into data/demo/Sounds (our own tones, nothing
taken from elsewhere). ./run.sh copies them into run/Sounds, where the client plays them.

Each cue is a short 16-bit mono wave at 22050 Hz made of sine notes with soft edges, so that
the cues are told apart by ear: radio text a single beep (higher for the primary frequency),
guard a warble, the traffic alert a harsh two-tone, hand-offs rising or repeated notes.

Run from anywhere:  python3 tools/make-sounds.py
The output is deterministic; commit it together with changes to this script.
"""
import math
import os
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "demo", "Sounds")
RATE = 22050
VOLUME = 0.45

# file name -> list of (frequency Hz or 0 for silence, seconds, shape)
CUES = {
    "atc.wav": [(880, 0.12, "sine"), (0, 0.03, ""), (660, 0.18, "sine")],
    "broad.wav": [(523, 0.12, "sine"), (659, 0.12, "sine"), (784, 0.22, "sine")],
    "chat.wav": [(1200, 0.06, "sine"), (0, 0.05, ""), (1200, 0.06, "sine")],
    "guard.wav": [(960, 0.1, "sine"), (760, 0.1, "sine")] * 3,
    "hoa.wav": [(660, 0.1, "sine"), (990, 0.2, "sine")],
    "hor.wav": [(990, 0.1, "sine"), (0, 0.06, ""), (990, 0.1, "sine"), (0, 0.06, ""), (990, 0.1, "sine")],
    "radpri.wav": [(1000, 0.12, "sine")],
    "radsec.wav": [(700, 0.12, "sine")],
    "conflict.wav": [(440, 0.15, "square"), (880, 0.15, "square")] * 3,
    "wallop.wav": [(784, 0.12, "sine"), (659, 0.12, "sine"), (523, 0.22, "sine")],
    "bay.wav": [(1500, 0.05, "sine"), (0, 0.04, ""), (1500, 0.05, "sine")],
}


def note(freq, seconds, shape):
    n = int(RATE * seconds)
    edge = min(int(RATE * 0.01), n // 2)  # 10 ms fade in and out: no clicks
    out = []
    for i in range(n):
        if freq == 0:
            out.append(0.0)
            continue
        phase = 2 * math.pi * freq * i / RATE
        v = math.sin(phase)
        if shape == "square":
            v = 0.6 if v >= 0 else -0.6
        gain = 1.0
        if i < edge:
            gain = i / edge
        elif i >= n - edge:
            gain = (n - 1 - i) / edge
        out.append(v * gain * VOLUME)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, notes in CUES.items():
        samples = []
        for freq, seconds, shape in notes:
            samples += note(freq, seconds, shape)
        with wave.open(os.path.join(OUT, name), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))
        print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
