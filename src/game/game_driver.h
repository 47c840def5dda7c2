// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What drives a run of games: a frame host that the loop of games also tells where it
// stands before every frame. The player's window, a recording, a replay script and the
// tests each drive the same loop through it.
#include "game/game.h"

#include <string>

namespace Torv {

class GameDriver : public FrameHost {
public:
    // Called before game `number` is set up, with the random sequence it will draw from.
    virtual void beforeGame(int number, Random& random) {
        (void)number;
        (void)random;
    }
    // Called once the frames of a game are over (it was won or lost, or the window was
    // closed), before its card.
    virtual void afterGame(Game& game, int number) {
        (void)game;
        (void)number;
    }
    // What the end card of the game just over says over itself (a record it set), asked
    // after afterGame; empty for nothing.
    virtual std::string endNote() const { return {}; }
    // Called at the top of every frame of a game and of its end card, before the
    // window is tested. `number` counts the games of the run from 1.
    virtual void beginFrame(Game& game, int number) {
        (void)game;
        (void)number;
    }
};

} // namespace Torv
