// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line with the state of a game, as `--print-state`, the replay tool and the tests
// print it, so that two runs of the same game can be compared as text.
#include <string>

namespace Torv {

class Game;

// `state game=1 frame=120 won=0 lost=0 health=0.970 counters=0,2,0,1,0,9 scroll=16,48
// heroCell=18,21 heroLevel=16 demons=7`, on one line without its end.
std::string stateLine(const Game& game, int number);

} // namespace Torv
