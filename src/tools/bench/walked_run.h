// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bench's walk played for real, undrawn, game after game, and written down as the
// game records a run: where each game began, its frames on the 1/60 s clock, and its
// checks. A game ends where the rules end it, so the recording always replays.
#include "game/game.h"
#include "recording/recording.h"

namespace Torv::Bench {

// Plays until `frames` frames are played; a game the demons have not ended by its
// frame `longestGame` is given up there, as is the last game at the last frame.
// `services.random` is set back to a run's start first.
Recording recordWalkedRun(const GameServices& services, int frames, int longestGame);

} // namespace Torv::Bench
