// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shared/long_games.h"

#include "world/tile_kind.h"

namespace Torv {

namespace {

// Every game starts with the same scroll, the hero on cell (18, 21) of the flat start
// area; these cells hold the ones he stands on whichever way he faces.
constexpr int kFirstColumn = 16;
constexpr int kLastColumn = 21;
constexpr int kFirstRow = 19;
constexpr int kLastRow = 23;

} // namespace

Recording standingRecording(int frames, int jumpEvery) {
    Recording recording;
    recording.games.emplace_back();
    recording.games[0].frames.reserve(static_cast<std::size_t>(frames));
    sf::Int64 jumped = 0;
    for (int n = 1; n <= frames; ++n) {
        if (jumpEvery > 0 && n % jumpEvery == 0) {
            jumped += 1000000;
        }
        recording.games[0].frames.push_back({0, sf::microseconds(static_cast<sf::Int64>(n) * 1000000 / 60 + jumped)});
    }
    return recording;
}

void plantHealingStars(Game& game) {
    World& world = game.world;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        for (int column = kFirstColumn; column <= kLastColumn; ++column) {
            const int i = World::indexOf(column, row);
            world.kind[i] = Ground;
            world.spriteIndex[i] = Look::kHealing;
        }
    }
}

} // namespace Torv
