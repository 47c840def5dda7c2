// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What reaching the last game of a long recorded run costs the viewer, the way the
// recording was read before it said where each game began (every game before it run
// out, undrawn) and the way it is read now (each game started from its own line), side
// by side; what following it costs with and without its checks; and how many bytes the
// checks add to a recording an hour of play.
#include "game/game.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstddef>

namespace Torv::Bench {

struct PageDownFigures {
    int games = 0;
    double minutes = 0.0;          // of play recorded
    double runOutMs = 0.0;         // Page Down to the last game, every game before it run out
    double fromLineMs = 0.0;       // the same, each game started from its line
    double withoutChecksFps = 0.0; // following every frame undrawn, no checks
    double withChecksFps = 0.0;    // the same, checking every 60 frames and at each game's end
    double checkBytesPerHour = 0.0;
    double recordingBytesPerHour = 0.0; // the whole recording, checks included
};

// A run of the bench's walk on the 1/60 s clock, `minutes` long in games of at most
// three minutes each (the demons end most of them sooner), recorded as the game
// records it, then reached and followed through the viewer's model.
PageDownFigures runPageDownScenario(sf::RenderWindow& window, const GameServices& services, int minutes);
void printPageDown(const PageDownFigures& f);

} // namespace Torv::Bench
