// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_start.h"

#include "actors/enemy.h"
#include "actors/explosion.h"

namespace Torv {

// Copies the random state and the static id counters of Enemy and Explosion into one value, by
// position, and writes the same three back.
GameStart runPosition(const Random& random) {
    return GameStart{random.state, Enemy::nextId, Explosion::nextId};
}

void resumeRunAt(const GameStart& start, Random& random) {
    random.state = start.random;
    Enemy::nextId = start.nextDemonId;
    Explosion::nextId = start.nextEffectId;
}

} // namespace Torv
