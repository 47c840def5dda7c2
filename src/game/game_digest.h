// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 64-bit digest of everything one game's next frames depend on: the world's cells and
// the demons registered in them, the hero, the demons and hit effects, the frame
// counters and the run's random sequence and id counters (what a snapshot holds). A
// recording writes one down every second of play, and a replay that reaches another
// one has parted from the recording there.
#include <cstdint>

namespace Torv {

class Game;

// FNV-1a, a 64-bit word at a time, over the state's values in a fixed order (each state
// struct's fields in the order its `fields()` lists them), each taken as a number and
// never as bytes in memory, so the digest is the same on every machine and in every
// process: no pointer, no padding, no order of the heap takes part. The order is the
// recordings': a field added or moved makes every recorded run part (CONTRIBUTING).
std::uint64_t gameDigest(const Game& game);

} // namespace Torv
