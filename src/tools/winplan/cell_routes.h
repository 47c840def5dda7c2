// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Routes over the cells of a live world as the hero can walk them: which step from a
// cell to a neighbour the control step and the world's pass let him take at the height
// he stands on, and the cheapest way from his cell to the nearest of a set of cells,
// fire and water costing far more than ground. The win planner follows them.
#include "world/world.h"

#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace Torv {

struct CellRoute {
    // From the start cell (first) to the goal (last); empty when no goal is reachable.
    std::vector<sf::Vector2i> cells;
    // The fire and water cells the route walks through.
    int elementCells = 0;
};

class CellRoutes {
public:
    explicit CellRoutes(const World& world) : world_(world) {}

    const World& world() const { return world_; }

    // The height the hero stands at in cell (x, y): water rolls up to a block, and
    // the hero waits in it for the wave that lets him climb out.
    int levelAt(int x, int y) const;
    // Whether the hero may step from `from` to its neighbour `to` (one of the eight).
    bool canStep(sf::Vector2i from, sf::Vector2i to) const;
    // Fire and water hurt the hero at every touch.
    bool harms(int x, int y) const;

    // The cheapest route from `start` to the nearest cell for which `isGoal` holds.
    CellRoute to(sf::Vector2i start, const std::function<bool(int x, int y)>& isGoal) const;
    // The cost of the cheapest route from `start` to every cell, by cell index;
    // kUnreached for a cell no route reaches.
    std::vector<int> costsFrom(sf::Vector2i start) const;

    static constexpr int kUnreached = std::numeric_limits<int>::max();

    // A step the hero was seen not to take, however the rules above judged it.
    void forbid(sf::Vector2i from, sf::Vector2i to) { forbidden_.insert({cellIndex(from), cellIndex(to)}); }

private:
    static int cellIndex(sf::Vector2i cell) { return World::indexOf(cell.x, cell.y); }
    // Runs the search from `start`, stopping at the first cell for which `isGoal`
    // holds; returns that cell's index, or -1.
    int search(sf::Vector2i start, const std::function<bool(int x, int y)>& isGoal, std::vector<int>& cost,
               std::vector<int>& cameFrom) const;
    // Whether the control step lets the hero at `level` walk towards (x, y).
    bool passableFrom(int level, int x, int y) const;

    const World& world_;
    std::set<std::pair<int, int>> forbidden_;
};

} // namespace Torv
