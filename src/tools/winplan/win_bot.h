// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player the win planner puts at the keyboard: before every frame it looks at the
// live game (the hero's cell and health, the keys still missing, the world's cells)
// and picks what to hold. It walks the cheapest route to the next key (keyTour orders
// them), and with every key in hand to the side of an exit; it turns aside to a
// healing block first when the fire and water on the way, or the demons, have left
// too little health.
// A step it was seen not to take is not tried again.
#include "game/game.h"
#include "winplan/cell_routes.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace Torv {

class WinBot {
public:
    enum class Aim { Key, Healing, Exit };

    explicit WinBot(const Game& game);

    // What to hold in the next frame of `game`; nothing when no route leads on (see
    // stuck()), or when the hero stands beside an exit with every key (see atExit()).
    ActionFlags next(const Game& game);

    // Whether the hero stands beside an exit with no key missing: the last frames are
    // for findExitApproach.
    bool atExit() const { return atExit_; }
    // The exit beside the hero could not be reached from here: walk to another side or
    // another exit.
    void exitFailedHere(const Game& game);
    // Why no route leads on; empty while one does.
    const std::string& stuck() const { return stuck_; }
    Aim aim() const { return aim_; }

private:
    // The route to what the hero needs now, choosing it anew.
    CellRoute plan(const Game& game);
    bool isExitSide(int x, int y) const;
    // The route to the next key of the tour still in its place, or to the nearest key.
    CellRoute routeToKey(sf::Vector2i cell) const;
    // The healing block the least out of the way from `cell` to `goal`.
    int healingBlockFor(sf::Vector2i cell, sf::Vector2i goal) const;
    ActionFlags steer(const Game& game, sf::Vector2i cell, sf::Vector2i next);
    // Forbids the step walked in the last frame when the hero has stopped moving on it,
    // or has been at it too long.
    void judgeLastStep(const Game& game);

    CellRoutes routes_;
    std::vector<sf::Vector2i> tour_;
    Aim aim_ = Aim::Key;
    float healTo_ = 0.f;
    int healingBlock_ = -1; // by cell index
    bool atExit_ = false;
    std::string stuck_;
    // The exit sides tried in vain, by cell index.
    std::set<int> failedSides_;
    // The step walked in the last frame, what was held for it, and where the camera
    // stood before it; how long the camera has not moved and how long the hero has
    // been in his cell.
    sf::Vector2i stepFrom_{-1, -1};
    sf::Vector2i stepTo_{-1, -1};
    ActionFlags lastHeld_ = 0;
    sf::Vector2i lastScroll_{0, 0};
    int stillFrames_ = 0;
    int framesInCell_ = 0;
    // How often each step (by its two cells' indices) was begun and not finished: the
    // hero going round in a small loop never stands still long.
    std::map<std::pair<int, int>, int> unfinished_;
};

} // namespace Torv
