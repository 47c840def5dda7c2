// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long games as a player can really play them, for the benchmark to measure the viewer
// on and for its tests: a hero who stands on healing stars never dies, so the game
// lasts for hours while a demon comes every second and they pile up around him; and a
// recording whose clock jumps a second ahead every 11th frame brings a demon every 11
// frames.
#include "game/game.h"
#include "recording/recording.h"

namespace Torv {

// One game of `frames` frames in which no key is held, on the 1/60 s clock; with
// `jumpEvery` above 0, the clock also jumps a second ahead at every frame numbered a
// multiple of it.
Recording standingRecording(int frames, int jumpEvery = 0);

// Lays healing stars under the hero where every game starts him, before its first
// frame: standing there, he heals faster than any crowd of demons hurts him.
void plantHealingStars(Game& game);

} // namespace Torv
