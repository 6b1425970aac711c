#!/usr/bin/env python3
"""Synthesises the app's sound effects and its calm background loop, and encodes them as Ogg
Vorbis (needs oggenc from Debian's vorbis-tools). Run from the repository root:
    tools/make_sounds.py
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

RATE = 44100


def envelope(t, length, attack=0.005, release=0.08):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freqs, length, volume=0.5, shape="sine", decay=0.0):
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        f = freqs(t) if callable(freqs) else freqs
        phase = 2 * math.pi * f * t
        v = math.sin(phase)
        if shape == "soft":  # a warm bell: fundamental with a quiet octave
            v = 0.8 * math.sin(phase) + 0.2 * math.sin(2 * phase)
        v *= envelope(t, length) * math.exp(-decay * t) * volume
        out.append(v)
    return out


def notes(seq, volume=0.45, decay=5.0):
    out = []
    for freq, length in seq:
        out += tone(freq, length, volume, "soft", decay)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def write(path, samples):
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        name = tmp.name
    with wave.open(name, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))
    subprocess.run(["oggenc", "-Q", "-q", "3", "-o", path, name], check=True)
    os.unlink(name)


C5, E5, G5, C6, A4, F4, D5 = 523.25, 659.25, 783.99, 1046.5, 440.0, 349.23, 587.33

SFX = {
    "click": tone(lambda t: 1800 - 6000 * t, 0.05, 0.35, decay=40),
    "correct": notes([(E5, 0.09), (G5, 0.09), (C6, 0.22)]),
    "wrong": tone(lambda t: 220 - 80 * t, 0.32, 0.4, "soft", decay=4),
    "xp_gain": notes([(G5, 0.06), (C6, 0.06), (G5 * 2, 0.16)], 0.35, 8),
    "achievement": notes([(C5, 0.1), (E5, 0.1), (G5, 0.1), (C6, 0.4)], 0.4, 3),
    "badge": mix(notes([(G5, 0.12), (C6, 0.35)], 0.35, 3), notes([(E5, 0.12), (G5, 0.35)], 0.25, 3)),
    "timer_end": notes([(A4, 0.15), (0.0, 0.05), (A4, 0.15), (0.0, 0.05), (A4, 0.3)], 0.45, 2),
    "win": notes([(C5, 0.12), (E5, 0.12), (G5, 0.12), (C6, 0.12), (G5, 0.12), (C6, 0.5)], 0.4, 2),
}


def calm_loop():
    # Four slow chords (C, Am, F, G), each two seconds, with a soft arpeggio on top.
    chords = [(C5 / 2, E5 / 2, G5 / 2), (A4 / 2, C5 / 2, E5 / 2), (F4 / 2, A4 / 2, C5 / 2), (G5 / 4, D5 / 2, G5 / 2)]
    out = []
    for chord in chords:
        pad = mix(*[tone(f, 2.0, 0.12, "soft") for f in chord])
        arp = notes([(f * 2, 0.5) for f in chord] + [(chord[1] * 2, 0.5)], 0.1, 3)
        out += mix(pad, arp)
    return out * 2


if __name__ == "__main__":
    for name, samples in SFX.items():
        write(f"data/audio/sfx/{name}.ogg", samples)
    write("data/audio/music/bgm_calm.ogg", calm_loop())
