#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises Ostravel's three sound effects into assets/sounds/ (see tools/make_assets.sh):
120 a demon hits the hero, 165 a pick-up, 166 a spell cast."""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from audiolib import RATE, adsr, rng, seconds, to_int16, write_wav_mono  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")


def hit():
    """A dull thump with a short crunchy noise burst: about 0.2 s."""
    t = seconds(0.2)
    n = len(t)
    # Falling pitch body: 150 Hz sliding down to 55 Hz.
    freq = 55.0 + 95.0 * np.exp(-t * 30.0)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    body = np.sin(phase) * np.exp(-t * 22.0)
    noise = rng(120).standard_normal(n)
    # Crude band limit: average neighbours so the crunch is not hissy.
    noise = np.convolve(noise, np.ones(6) / 6, mode="same") * np.exp(-t * 45.0)
    click = np.sin(2 * np.pi * 900 * t) * np.exp(-t * 180.0)
    x = 1.0 * body + 0.9 * noise + 0.25 * click
    x *= adsr(n, 0.001, 0.01, 1.0, 0.03)
    return to_int16(x, 0.7)


def pickup():
    """Two bright bell notes rising a fifth, with a sparkle: about 0.5 s."""
    t = seconds(0.5)
    n = len(t)
    x = np.zeros(n)
    for start, f, amp in ((0.0, 880.0, 0.8), (0.09, 1318.5, 1.0)):
        s = int(start * RATE)
        tt = t[: n - s]
        env = np.exp(-tt * 9.0) * np.minimum(1.0, tt * 400.0)
        tone = np.sin(2 * np.pi * f * tt) + 0.35 * np.sin(2 * np.pi * 2 * f * tt) + 0.12 * np.sin(2 * np.pi * 3.01 * f * tt)
        x[s:] += amp * env * tone
    sparkle = np.sin(2 * np.pi * 2637.0 * t) * np.exp(-((t - 0.16) ** 2) / 0.002) * 0.25
    x += sparkle
    x *= adsr(n, 0.001, 0.01, 1.0, 0.05)
    return to_int16(x, 0.6)


def cast():
    """A magical whoosh: filtered noise swelling and fading, with a shimmering rising
    tone: about 0.6 s."""
    t = seconds(0.6)
    n = len(t)
    g = rng(166)
    noise = g.standard_normal(n)
    # Sweep a resonant band through the noise: a cheap state-variable filter.
    centre = 300.0 + 2200.0 * np.sin(np.pi * t / 0.6) ** 2
    low = band = 0.0
    out = np.empty(n)
    q = 0.25
    for i in range(n):
        f = 2.0 * np.sin(np.pi * centre[i] / RATE)
        low += f * band
        high = noise[i] - low - q * band
        band += f * high
        out[i] = band
    swell = np.sin(np.pi * np.minimum(1.0, t / 0.6)) ** 1.5
    whoosh = out * swell
    freq = 520.0 * 2 ** (t / 0.6 * 1.0)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    shimmer = (np.sin(phase) + 0.5 * np.sin(2 * phase + 0.3 * np.sin(2 * np.pi * 7 * t))) * swell * 0.18
    x = whoosh / (np.max(np.abs(whoosh)) + 1e-9) + shimmer
    x *= adsr(n, 0.005, 0.01, 1.0, 0.06)
    return to_int16(x, 0.6)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wav_mono(os.path.join(OUT, "120_hit.wav"), hit())
    write_wav_mono(os.path.join(OUT, "165_pickup.wav"), pickup())
    write_wav_mono(os.path.join(OUT, "166_cast.wav"), cast())


if __name__ == "__main__":
    main()
