# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Small synthesis helpers for Ostravel's sound tools: deterministic noise, envelopes,
simple voices, and a WAV writer that emits exactly the `fmt ` and `data` chunks."""

import struct

import numpy as np

RATE = 44100


def seconds(n):
    return np.arange(int(round(n * RATE))) / RATE


def rng(seed):
    return np.random.default_rng(seed)


def adsr(n, attack, decay, sustain, release, rate=RATE):
    """Envelope of n samples: linear attack, exponential-ish decay to sustain, linear
    release at the end."""
    env = np.full(n, sustain, dtype=np.float64)
    a = max(1, int(attack * rate))
    d = max(1, int(decay * rate))
    r = max(1, int(release * rate))
    a = min(a, n)
    env[:a] = np.linspace(0.0, 1.0, a, endpoint=False)
    d_end = min(n, a + d)
    if d_end > a:
        x = np.linspace(0.0, 1.0, d_end - a, endpoint=False)
        env[a:d_end] = sustain + (1.0 - sustain) * (1.0 - x) ** 2
    r = min(r, n)
    env[n - r:] *= np.linspace(1.0, 0.0, r)
    return env


def one_pole_lowpass(x, cutoff):
    """Simple recursive low-pass; fine for short effects."""
    a = np.exp(-2.0 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc = (1.0 - a) * x[i] + a * acc
        y[i] = acc
    return y


def to_int16(x, peak):
    """Scales so the loudest sample sits at `peak` (0..1 of full scale)."""
    m = np.max(np.abs(x))
    if m > 0:
        x = x * (peak / m)
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")


def write_wav_mono(path, samples16):
    """RIFF WAVE, PCM, mono, 44100 Hz, 16-bit: exactly a 16-byte `fmt ` chunk and `data`."""
    data = samples16.astype("<i2").tobytes()
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_wav_stereo_float(path, left, right):
    """A 16-bit stereo WAV for the encoder (an intermediate file, not shipped)."""
    inter = np.empty(2 * len(left))
    inter[0::2] = left
    inter[1::2] = right
    data = np.clip(np.round(inter * 32767.0), -32768, 32767).astype("<i2").tobytes()
    fmt = struct.pack("<HHIIHH", 1, 2, RATE, RATE * 4, 4, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
