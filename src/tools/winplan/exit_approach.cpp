// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/exit_approach.h"

#include "game/game_snapshots.h"
#include "winplan/planned_frame.h"

#include <array>

namespace Torv {

namespace {

// The eight ways to walk, and standing still.
constexpr std::array<ActionFlags, 9> kWays = {
    0,
    Action::MoveLeft,
    Action::MoveRight,
    Action::MoveUp,
    Action::MoveDown,
    Action::MoveLeft | Action::MoveUp,
    Action::MoveRight | Action::MoveUp,
    Action::MoveLeft | Action::MoveDown,
    Action::MoveRight | Action::MoveDown,
};

// A leg of two cells' walk at most: the exit is next to the hero.
constexpr int kLongestLead = 40;
constexpr int kLongestFinish = 48;

bool wonAlive(const Game& game) {
    return game.world.won && !game.control.lost;
}

} // namespace

std::vector<ActionFlags> findExitApproach(Game& game) {
    const GameSnapshot before = takeSnapshot(game, copyLayers(game));
    std::vector<ActionFlags> moves;
    for (int lead = 0; lead <= kLongestLead; ++lead) {
        for (const ActionFlags leadWay : kWays) {
            if (lead > 0 && leadWay == 0) {
                continue; // standing still leads nowhere an empty lead does not
            }
            for (const ActionFlags finishWay : kWays) {
                if (finishWay == 0) {
                    continue;
                }
                restoreSnapshot(game, before);
                moves.assign(static_cast<std::size_t>(lead), leadWay);
                bool over = false;
                for (int frame = 0; frame < lead && !over; ++frame) {
                    playPlannedFrame(game, leadWay);
                    over = game.over();
                }
                for (int frame = 0; frame < kLongestFinish && !over; ++frame) {
                    playPlannedFrame(game, finishWay);
                    moves.push_back(finishWay);
                    over = game.over();
                }
                if (wonAlive(game)) {
                    restoreSnapshot(game, before);
                    return moves;
                }
            }
        }
    }
    restoreSnapshot(game, before);
    return {};
}

} // namespace Torv
