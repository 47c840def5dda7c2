// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What runs across the games of a run: the random sequence and the run-wide id counters
// of demons and hit effects, all a game takes from the games before it. A snapshot
// keeps them; a game keeps them as they stood when it was set up, and a recording
// writes those down, so that a replay or a viewer can start any game without playing
// the ones before it.
#include "world/random.h"

#include <cstdint>
#include <tuple>

namespace Torv {

class Game;

struct RunCounters {
    // Where a run of the game starts.
    std::uint32_t random = 1;
    std::int32_t nextDemonId = 1;
    std::int32_t nextExplosionId = 1;

    // The counters of a run drawing from `random` now, and putting them back, so that
    // the next game set up is the one that started there.
    static RunCounters of(const Random& random);
    void restore(Random& random) const;
    // The same for `game`'s run.
    static RunCounters of(const Game& game);
    void restore(Game& game) const;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.random, self.nextDemonId, self.nextExplosionId);
    }
    bool operator==(const RunCounters& other) const { return fields(*this) == fields(other); }
    bool operator!=(const RunCounters& other) const { return !(*this == other); }
};

} // namespace Torv
