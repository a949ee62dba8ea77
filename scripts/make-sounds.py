#!/usr/bin/env python3
"""Synthesises the five shipped sounds into data/Sounds/.

WAV layout: 16-bit mono PCM at 44100 Hz with an 18-byte format block (the 16 PCM bytes plus a
zero count of extra bytes), so the samples start at offset 46 like the images the trainer
synthesises itself."""
import math
import os
import random
import struct

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Sounds")


def wav(samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    fmt = struct.pack("<HHIIHHH", 1, 1, RATE, RATE * 2, 2, 16, 0)
    return (b"RIFF" + struct.pack("<I", len(data) + 38) + b"WAVE" + b"fmt " + struct.pack("<I", 18)
            + fmt + b"data" + struct.pack("<I", len(data)) + data)


def tone(freqs, ms, amp=0.5, attack=0.004, decay=6.0):
    """Sum of sines with a short attack and an exponential decay (decay: per second)."""
    n = int(RATE * ms / 1000)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (n - i) / (RATE * 0.004))
        out.append(amp * env * sum(a * math.sin(2 * math.pi * f * t) for f, a in freqs))
    return out


def sequence(parts, gap_ms=10):
    out = []
    for p in parts:
        out += p + [0.0] * int(RATE * gap_ms / 1000)
    return out


def typing():
    # A dry key click: filtered noise burst with a hint of a 2.2 kHz body, 28 ms.
    random.seed(7)
    n = int(RATE * 0.028)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += 0.45 * (random.uniform(-1, 1) - lp)
        body = 0.5 * math.sin(2 * math.pi * 2200 * t)
        env = min(1.0, t / 0.0008) * math.exp(-180 * t)
        out.append(0.6 * env * (lp + body))
    return out


SOUNDS = {
    # New line: a soft wooden double tick.
    "Click.wav": sequence([tone([(1500, 1.0), (3000, 0.3)], 45, 0.45, decay=60),
                           tone([(1100, 1.0), (2200, 0.3)], 60, 0.4, decay=50)], 25),
    # Wrong key: two low, falling, slightly rough notes.
    "Falsch.wav": sequence([tone([(330, 1.0), (660, 0.35), (990, 0.2)], 150, 0.5, decay=4),
                            tone([(247, 1.0), (494, 0.35), (741, 0.2)], 220, 0.5, decay=4)], 15),
    # Right key: a bright rising third.
    "Richtig.wav": sequence([tone([(1047, 1.0), (2094, 0.15)], 110, 0.45, decay=12),
                             tone([(1319, 1.0), (2638, 0.15)], 200, 0.45, decay=8)], 5),
    # Finished: a major arpeggio ending on a held octave.
    "Fertig.wav": sequence([tone([(523, 1.0), (1046, 0.2)], 130, 0.4, decay=6),
                            tone([(659, 1.0), (1318, 0.2)], 130, 0.4, decay=6),
                            tone([(784, 1.0), (1568, 0.2)], 130, 0.4, decay=6),
                            tone([(1047, 1.0), (2094, 0.2), (523, 0.4)], 600, 0.45, decay=3)], 5),
    "Typing.wav": typing(),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, samples in SOUNDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(wav(samples))
