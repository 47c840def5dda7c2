#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Ostravel's theme, "Embers of the Alchemist": a score written as notes below,
synthesised into a stereo WAV (then encoded to Ogg Vorbis by tools/make_assets.sh).

The piece is rendered as a circle: every note or reverb tail that runs past the end is
added back onto the start, and the last section leads into the first, so the track
loops for a whole run without a seam or a click."""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from audiolib import RATE, write_wav_stereo_float  # noqa: E402

TEMPO = 88.0  # beats per minute
BEAT = 60.0 / TEMPO
BAR = 4 * BEAT

# --- The score -------------------------------------------------------------------
# Chords are named by their notes (the lowest is the bass). Melodies are bars separated
# by "|", each note "NAME:beats" ("r" is a rest, "-" ties onto the previous note).

CHORDS = {
    "Dm": ("D2", "D4", "F4", "A4"),
    "Bb": ("Bb1", "D4", "F4", "Bb4"),
    "F": ("F2", "C4", "F4", "A4"),
    "C": ("C2", "C4", "E4", "G4"),
    "Gm": ("G1", "D4", "G4", "Bb4"),
    "A": ("A1", "C#4", "E4", "A4"),
    "Asus": ("A1", "D4", "E4", "A4"),
    "Em7b5": ("E2", "D4", "G4", "Bb4"),
    "Dm/C": ("C2", "D4", "F4", "A4"),
    "Gm/Bb": ("Bb1", "D4", "G4", "Bb4"),
}

# Sections of eight bars: (name, chords, melody or None, layers)
SECTIONS = [
    ("dawn", ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "Asus"], None, {"pad", "arp", "bass"}),
    ("theme", ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A"],
     "A4:1.5 D5:0.5 F5:1 E5:1 | D5:3 r:1 | C5:1.5 F5:0.5 A5:1 G5:1 | E5:3 r:1 | "
     "A4:1.5 D5:0.5 F5:1 G5:1 | A5:2 F5:1 D5:1 | Bb4:1 D5:1 G5:1.5 F5:0.5 | E5:4",
     {"pad", "arp", "bass", "melody", "drum"}),
    ("wander", ["Gm", "Dm", "Bb", "F", "Gm", "Dm", "Em7b5", "A"],
     "G5:2 F5:1 D5:1 | F5:2 E5:1 D5:1 | D5:1.5 C5:0.5 Bb4:1 D5:1 | C5:3 r:1 | "
     "Bb4:1 D5:1 G5:2 | A5:1.5 G5:0.5 F5:2 | E5:1 G5:1 Bb5:1.5 A5:0.5 | A5:2 C#5:2",
     {"pad", "arp", "bass", "melody", "drum"}),
    ("embers", ["F", "C", "Dm", "Bb", "F", "C", "Bb", "Asus"],
     "C6:1 A5:1 F5:1 A5:1 | G5:2 E5:2 | F5:1 E5:1 D5:1 A5:1 | Bb5:3 r:1 | "
     "A5:1 C6:1 F6:1.5 E6:0.5 | D6:1 C6:1 G5:2 | F5:1 G5:1 Bb5:1 D6:1 | E6:3 r:1",
     {"pad", "arp", "bass", "melody", "drum", "shaker"}),
    ("theme again", ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A"],
     "A4:1.5 D5:0.5 F5:1 E5:1 | D5:2 A5:2 | C5:1.5 F5:0.5 A5:1 C6:1 | G5:3 r:1 | "
     "F5:1 E5:1 D5:1 F5:1 | A5:1.5 G5:0.5 F5:1 D5:1 | Bb4:1 D5:1 G5:1 Bb5:1 | A5:4",
     {"pad", "arp", "bass", "melody", "drum", "shaker"}),
    ("wander low", ["Gm", "Dm", "Bb", "F", "Gm/Bb", "Dm/C", "Em7b5", "A"],
     "D5:2 Bb4:1 G4:1 | A4:3 r:1 | F4:1 Bb4:1 D5:1.5 C5:0.5 | A4:3 r:1 | "
     "G4:1 Bb4:1 D5:2 | C5:1.5 D5:0.5 A4:2 | Bb4:1 A4:1 G4:1 Bb4:1 | A4:4",
     {"pad", "arp", "bass", "melody", "drum"}),
    # Long, quiet notes over the opening chords: the tune settles back into the dawn.
    ("dusk", ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "Asus"],
     "F5:4 | F5:2 D5:2 | C5:4 | E5:2 G5:2 | F5:3 E5:1 | D5:4 | D5:2 Bb4:2 | A4:4",
     {"pad", "arp", "bass", "melody", "soft"}),
]

# Second voices, by section: slow lines a third or sixth under the tune.
COUNTER = {
    "theme again": "F4:4 | F4:2 A4:2 | A4:4 | G4:2 E4:2 | F4:4 | F4:4 | D4:2 G4:2 | E4:2 C#4:2",
    "embers": "A4:4 | G4:4 | F4:4 | F4:2 D4:2 | C5:4 | G4:4 | F4:2 D4:2 | C#4:4",
}

# Arpeggio pattern over one bar in eighth notes: indices into the chord's upper notes
# (0..2) with octave shifts, so the harp walks up and back down.
ARP = [(0, 0), (1, 0), (2, 0), (0, 1), (2, 0), (1, 0), (0, 1), (1, 1)]

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    letter = name[0]
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_INDEX[letter] + shift


def freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def parse_melody(text):
    """Returns [(start_beat, beats, midi)] for a melody of bars."""
    notes = []
    beat = 0.0
    for bar_i, bar in enumerate(text.split("|")):
        beat = bar_i * 4.0
        for token in bar.split():
            name, length = token.split(":")
            length = float(length)
            if name == "-":
                s, b, m = notes[-1]
                notes[-1] = (s, b + length, m)
            elif name != "r":
                notes.append((beat, length, midi(name)))
            beat += length
    return notes


# --- Voices ----------------------------------------------------------------------

def env_ar(n, attack, release):
    e = np.ones(n)
    a = min(n, max(1, int(attack * RATE)))
    r = min(n, max(1, int(release * RATE)))
    e[:a] = np.linspace(0, 1, a, endpoint=False)
    e[n - r:] *= np.linspace(1, 0, r) ** 2
    return e


def pluck(f, dur):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    x = np.zeros(n)
    for k in range(1, 7):
        if f * k > 9000:
            break
        x += np.sin(2 * np.pi * f * k * t + k * 0.7) * (1.0 / k) * np.exp(-t * (2.2 + 1.6 * k))
    return x * env_ar(n, 0.003, 0.05)


def pad(f, dur, detune):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    x = np.zeros(n)
    for k, a in ((1, 1.0), (2, 0.28), (3, 0.12), (4, 0.05)):
        ff = f * k * (1 + detune)
        x += a * np.sin(2 * np.pi * ff * t + 0.9 * np.sin(2 * np.pi * 0.23 * t) * (k == 1))
    return x * env_ar(n, 0.9, 1.2)


def bass(f, dur):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    x = np.sin(2 * np.pi * f * t) + 0.25 * np.sin(2 * np.pi * 2 * f * t) + 0.08 * np.sin(2 * np.pi * 3 * f * t)
    return x * np.exp(-t * 0.9) * env_ar(n, 0.02, 0.25)


def flute(f, dur, seed):
    n = int((dur + 0.25) * RATE)
    t = np.arange(n) / RATE
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.minimum(1, np.maximum(0, (t - 0.25) * 3))
    phase = 2 * np.pi * f * np.cumsum(vib) / RATE
    x = np.sin(phase) + 0.22 * np.sin(2 * phase) + 0.06 * np.sin(3 * phase)
    breath = np.random.default_rng(seed).standard_normal(n)
    breath = np.convolve(np.convolve(breath, np.ones(9) / 9, mode="same"), np.ones(7) / 7, mode="same") * 0.06
    e = env_ar(n, 0.06, 0.28)
    return (x + breath) * e


def drum(dur, strength):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    fr = 52 + 50 * np.exp(-t * 25)
    phase = 2 * np.pi * np.cumsum(fr) / RATE
    return strength * np.sin(phase) * np.exp(-t * 9) * env_ar(n, 0.002, 0.05)


def shaker(dur, seed):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    x = np.random.default_rng(seed).standard_normal(n)
    x = x - np.convolve(x, np.ones(4) / 4, mode="same")  # keep the hiss, drop the rumble
    return x * np.exp(-t * 40) * env_ar(n, 0.004, 0.02)


# --- Rendering -------------------------------------------------------------------

def render():
    bars = sum(len(s[1]) for s in SECTIONS)
    total = int(round(bars * BAR * RATE))
    left = np.zeros(total)
    right = np.zeros(total)

    def add(sig, start_s, gain, pan):
        """Adds a signal at a time, wrapping round the end of the loop."""
        s = int(round(start_s * RATE)) % total
        lg = gain * np.cos((pan + 1) * np.pi / 4)
        rg = gain * np.sin((pan + 1) * np.pi / 4)
        pos = 0
        while pos < len(sig):
            at = (s + pos) % total
            take = min(len(sig) - pos, total - at)
            left[at:at + take] += lg * sig[pos:pos + take]
            right[at:at + take] += rg * sig[pos:pos + take]
            pos += take

    bar_no = 0
    seed = 1
    for name, chords, melody, layers in SECTIONS:
        first = bar_no
        for i, chord_name in enumerate(chords):
            chord = [midi(n) for n in CHORDS[chord_name]]
            t0 = bar_no * BAR
            if "pad" in layers:
                for j, m in enumerate(chord[1:]):
                    add(pad(freq(m), BAR + 1.2, 0.0015), t0, 0.045, -0.6)
                    add(pad(freq(m), BAR + 1.2, -0.0015), t0, 0.045, 0.6)
            if "bass" in layers:
                b = freq(chord[0])
                add(bass(b, 2 * BEAT + 0.3), t0, 0.20, 0.0)
                add(bass(b, 2 * BEAT + 0.3), t0 + 2 * BEAT, 0.15, 0.0)
            if "arp" in layers:
                upper = chord[1:]
                for k, (idx, octave) in enumerate(ARP):
                    m = upper[idx] + 12 * octave
                    accent = 1.0 if k % 2 == 0 else 0.75
                    add(pluck(freq(m), 1.6), t0 + k * BEAT / 2, 0.075 * accent, -0.35 if k % 2 else 0.35)
            if "drum" in layers:
                add(drum(0.6, 1.0), t0, 0.22, 0.0)
                add(drum(0.6, 0.6), t0 + 2.5 * BEAT, 0.22, 0.0)
            if "shaker" in layers:
                for k in range(8):
                    seed += 1
                    add(shaker(0.12, seed), t0 + (k + 0.5) * BEAT / 2, 0.018 if k % 2 else 0.012, 0.5)
            bar_no += 1
        if melody:
            for start, beats, m in parse_melody(melody):
                seed += 1
                gain = 0.07 if "soft" in layers else 0.11
                add(flute(freq(m), beats * BEAT, seed), first * BAR + start * BEAT, gain, -0.05)
        if name in COUNTER:
            for start, beats, m in parse_melody(COUNTER[name]):
                seed += 1
                add(flute(freq(m), beats * BEAT, seed), first * BAR + start * BEAT, 0.05, 0.45)

    # Circular reverb: convolve the loop with a decaying noise tail, wrapping round,
    # so the room rings across the seam exactly as elsewhere.
    tail_n = int(2.2 * RATE)
    tt = np.arange(tail_n) / RATE
    wet = []
    for ch, s in ((left, 11), (right, 12)):
        ir = np.random.default_rng(s).standard_normal(tail_n) * np.exp(-tt * 3.2)
        ir = np.convolve(ir, np.ones(8) / 8, mode="same")  # darker tail
        ir[: int(0.012 * RATE)] = 0.0
        irc = np.zeros(total)
        irc[:tail_n] = ir
        wet.append(np.fft.irfft(np.fft.rfft(ch) * np.fft.rfft(irc), n=total))
    wl = wet[0] / np.max(np.abs(wet[0])) * np.max(np.abs(left)) * 0.35
    wr = wet[1] / np.max(np.abs(wet[1])) * np.max(np.abs(right)) * 0.35
    out_l = left + wl
    out_r = right + wr
    peak = max(np.max(np.abs(out_l)), np.max(np.abs(out_r)))
    scale = 0.5 / peak  # about -6 dBFS: room for the encoder
    return out_l * scale, out_r * scale


def main():
    out = sys.argv[1]
    l, r = render()
    write_wav_stereo_float(out, l, r)
    print(f"{len(l) / RATE:.1f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
