// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the run stands as a game is set up: the run's random sequence and the run-wide
// id counters of demons and hit effects, all a game takes from the games before it.
// A game keeps its own; a recording writes it down, so that a replay or a viewer can
// start any game without playing the ones before it.
#include "world/random.h"

#include <cstdint>

namespace Torv {

struct GameStart {
    std::uint32_t random = 1;
    std::int32_t nextDemonId = 1;
    std::int32_t nextEffectId = 1;

    bool operator==(const GameStart& other) const {
        return random == other.random && nextDemonId == other.nextDemonId && nextEffectId == other.nextEffectId;
    }
    bool operator!=(const GameStart& other) const { return !(*this == other); }
};

// Where the run stands now, drawing from `random`.
GameStart runPosition(const Random& random);

// Puts the run back where `start` says, so that the next game set up is the one that
// started there.
void resumeRunAt(const GameStart& start, Random& random);

} // namespace Torv
