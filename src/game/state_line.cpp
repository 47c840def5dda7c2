// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/state_line.h"

#include "game/game.h"

#include <cstdio>
#include <sstream>

namespace Torv {

// Builds the line from the game's hero, world, control step and demon list, changing nothing, so
// equal values give equal text.
std::string stateLine(const Game& game, int number) {
    std::ostringstream line;
    char health[32];
    // Three fixed decimals, 0.97 giving `0.970`; snprintf cuts at the buffer's end.
    std::snprintf(health, sizeof health, "%.3f", static_cast<double>(game.hero->health));
    line << "state game=" << number << " frame=" << game.frames << " won=" << (game.world.won ? 1 : 0)
         << " lost=" << (game.control.lost ? 1 : 0) << " health=" << health << " counters=";
    // The comma precedes each counter but the first: 0, 2, 1 gives `0,2,1`.
    for (std::size_t i = 0; i < game.hero->counters.size(); ++i) {
        line << (i ? "," : "") << game.hero->counters[i];
    }
    line << " scroll=" << game.world.scroll.x << ',' << game.world.scroll.y << " heroCell=" << game.world.heroCell.x
         << ',' << game.world.heroCell.y << " heroLevel=" << game.world.heroLevel
         << " demons=" << game.enemies.demons.size();
    return line.str();
}

} // namespace Torv
