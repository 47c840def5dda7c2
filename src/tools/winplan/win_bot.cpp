// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/win_bot.h"

#include "actors/hero.h"
#include "winplan/hero_footing.h"
#include "winplan/key_tour.h"
#include "world/tile_kind.h"

#include <algorithm>

namespace Torv {

namespace {

// Health the hero keeps in hand besides what the fire and water of a route will cost
// (up to three touches a frame for about 16 frames a cell): the demons hit for 0.1.
constexpr float kSpareHealth = 0.6f;
constexpr float kHealthPerElementCell = 0.35f;
// Healing goes on to this much more than the route ahead needs, and to this at least.
constexpr float kHealBeyondNeed = 1.5f;
constexpr float kHealAtLeast = 2.5f;
// Frames without the camera moving before a step counts as refused: the hero takes a
// vertical step every second frame; in water he waits for the wave to lift him out.
constexpr int kStillOnGround = 12;
constexpr int kStillInWater = 150;
// Frames on one step before it counts as refused even though he moves about, and how
// often a step may be begun and left unfinished.
constexpr int kLongestStep = 200;
constexpr int kMostBeginnings = 4;

int sign(int value) {
    return (value > 0) - (value < 0);
}

ActionFlags horizontal(int direction) {
    return direction < 0 ? Action::MoveLeft : direction > 0 ? Action::MoveRight : 0;
}

ActionFlags vertical(int direction) {
    return direction < 0 ? Action::MoveUp : direction > 0 ? Action::MoveDown : 0;
}

bool onHealingBlock(const World& world, sf::Vector2i cell) {
    return world.kindAt(cell.x, cell.y) == Ground && world.lookAt(cell.x, cell.y) == Look::kHealing;
}

int keysMissing(const Game& game) {
    const std::vector<std::int32_t>& counters = game.hero->counters;
    return counters.size() > Counter::kKeysMissing ? counters[Counter::kKeysMissing] : 0;
}

} // namespace

WinBot::WinBot(const Game& game) : routes_(game.world) {
    tour_ = keyTour(routes_, heroCellAt(game.world.scroll), [this](int x, int y) { return isExitSide(x, y); });
}

CellRoute WinBot::routeToKey(sf::Vector2i cell) const {
    const World& world = routes_.world();
    for (const sf::Vector2i key : tour_) {
        if (world.kindAt(key.x, key.y) == Key) {
            CellRoute route = routes_.to(cell, [key](int x, int y) { return x == key.x && y == key.y; });
            if (!route.cells.empty()) {
                return route;
            }
        }
    }
    return routes_.to(cell, [&world](int x, int y) { return world.kindAt(x, y) == Key; });
}

int WinBot::healingBlockFor(sf::Vector2i cell, sf::Vector2i goal) const {
    const World& world = routes_.world();
    const std::vector<int> fromHero = routes_.costsFrom(cell);
    const std::vector<int> fromGoal = routes_.costsFrom(goal);
    int best = -1;
    long long bestCost = 0;
    for (int i = 0; i < kCellCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (world.kind[at] != Ground || world.spriteIndex[at] != Look::kHealing ||
            fromHero[at] == CellRoutes::kUnreached || fromGoal[at] == CellRoutes::kUnreached) {
            continue;
        }
        const long long cost = static_cast<long long>(fromHero[at]) + fromGoal[at];
        if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    return best;
}

bool WinBot::isExitSide(int x, int y) const {
    const World& world = routes_.world();
    if (world.kindAt(x, y) == Exit || routes_.harms(x, y) || failedSides_.count(World::indexOf(x, y))) {
        return false;
    }
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (World::inside(x + dx, y + dy) && world.kindAt(x + dx, y + dy) == Exit) {
                return true;
            }
        }
    }
    return false;
}

void WinBot::exitFailedHere(const Game& game) {
    const sf::Vector2i cell = heroCellAt(game.world.scroll);
    failedSides_.insert(World::indexOf(cell.x, cell.y));
}

CellRoute WinBot::plan(const Game& game) {
    const World& world = game.world;
    const sf::Vector2i cell = heroCellAt(world.scroll);
    const float health = game.hero->health;
    const auto healing = [this](int x, int y) { return World::indexOf(x, y) == healingBlock_; };
    if (aim_ == Aim::Healing && health < healTo_) {
        return routes_.to(cell, healing);
    }
    CellRoute route;
    if (keysMissing(game) > 0) {
        aim_ = Aim::Key;
        route = routeToKey(cell);
    } else {
        aim_ = Aim::Exit;
        route = routes_.to(cell, [this](int x, int y) { return isExitSide(x, y); });
    }
    const float need = kSpareHealth + kHealthPerElementCell * static_cast<float>(route.elementCells);
    if (health < need) {
        healingBlock_ = healingBlockFor(cell, route.cells.empty() ? cell : route.cells.back());
        aim_ = Aim::Healing;
        healTo_ = std::max(kHealAtLeast, need + kHealBeyondNeed);
        return routes_.to(cell, healing);
    }
    return route;
}

ActionFlags WinBot::next(const Game& game) {
    const World& world = game.world;
    const sf::Vector2i scroll = world.scroll;
    const sf::Vector2i cell = heroCellAt(scroll);
    atExit_ = false;
    stuck_.clear();
    judgeLastStep(game);
    lastScroll_ = scroll;
    lastHeld_ = 0;
    stepFrom_ = cell;
    stepTo_ = {-1, -1};

    if (aim_ == Aim::Healing && onHealingBlock(world, cell) && game.hero->health < healTo_) {
        return 0;
    }
    if (keysMissing(game) <= 0 && aim_ != Aim::Healing && isExitSide(cell.x, cell.y)) {
        atExit_ = true;
        return 0;
    }
    const CellRoute route = plan(game);
    if (route.cells.size() < 2) {
        stuck_ = "no route from cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ") to a " +
                 (aim_ == Aim::Key    ? "key"
                  : aim_ == Aim::Exit ? "side of an exit"
                                      : "healing block");
        return 0;
    }
    stepTo_ = route.cells[1];
    lastHeld_ = steer(game, cell, stepTo_);
    return lastHeld_;
}

ActionFlags WinBot::steer(const Game& game, sf::Vector2i cell, sf::Vector2i next) {
    const sf::Vector2i scroll = game.world.scroll;
    const sf::Vector2i here = clearSpotIn(cell);
    const sf::Vector2i there = clearSpotIn(next);
    if (next.y == cell.y) {
        // Along the row; first off the row above if the sprite reaches into it.
        if (!standsClear({0, scroll.y})) {
            return vertical(sign(here.y - scroll.y));
        }
        return horizontal(sign(there.x - scroll.x));
    }
    if (next.x == cell.x) {
        // Up or down the column; first out of the cell on the right.
        if (!standsClear({scroll.x, 0})) {
            return horizontal(sign(here.x - scroll.x));
        }
        return vertical(sign(there.y - scroll.y));
    }
    return horizontal(sign(there.x - scroll.x)) | vertical(sign(there.y - scroll.y));
}

void WinBot::judgeLastStep(const Game& game) {
    const sf::Vector2i scroll = game.world.scroll;
    const sf::Vector2i cell = heroCellAt(scroll);
    // Standing still on purpose (healing) is no step refused.
    framesInCell_ = cell == stepFrom_ && stepTo_.x >= 0 ? framesInCell_ + 1 : 0;
    stillFrames_ = lastHeld_ != 0 && scroll == lastScroll_ && cell == stepFrom_ ? stillFrames_ + 1 : 0;
    const bool inWater = game.world.kindAt(cell.x, cell.y) == Water;
    const std::pair<int, int> step{World::indexOf(stepFrom_.x, stepFrom_.y), World::indexOf(stepTo_.x, stepTo_.y)};
    int beginnings = 0;
    if (stepTo_.x >= 0 && cell == stepTo_) {
        unfinished_.erase(step);
    } else if (stepTo_.x >= 0 && cell != stepFrom_) {
        beginnings = ++unfinished_[step];
    }
    if (stepTo_.x >= 0 && (stillFrames_ > (inWater ? kStillInWater : kStillOnGround) || framesInCell_ > kLongestStep ||
                           beginnings > kMostBeginnings)) {
        routes_.forbid(stepFrom_, stepTo_);
        stillFrames_ = 0;
        framesInCell_ = 0;
    }
}

} // namespace Torv
