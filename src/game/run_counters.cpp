// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run_counters.h"

#include "actors/enemy.h"
#include "actors/explosion.h"
#include "game/game.h"

namespace Torv {

// Gathers the random state and the static id counters of Enemy and Explosion by position, and
// writes them back; the Game overloads pass on that game's own random source.
RunCounters RunCounters::of(const Random& random) {
    return {random.state, Enemy::nextId, Explosion::nextId};
}

void RunCounters::restore(Random& random) const {
    // `this->` is needed: the parameter hides the field.
    random.state = this->random;
    Enemy::nextId = nextDemonId;
    Explosion::nextId = nextExplosionId;
}

RunCounters RunCounters::of(const Game& game) {
    return of(game.services.random);
}

void RunCounters::restore(Game& game) const {
    restore(game.services.random);
}

} // namespace Torv
