// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/cell_routes.h"

#include "world/tile_kind.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <queue>

namespace Torv {

namespace {

// The costs of a step: a diagonal takes as many frames as a straight step but touches
// more cells on its way; a cell of fire or water costs health at every frame in it.
constexpr int kStraightCost = 10;
constexpr int kDiagonalCost = 12;
constexpr int kElementCost = 400;
// The most the control step lets the hero climb (a cell 14 higher stops him).
constexpr int kClimb = 14;
// A block of water at the crest of its wave.
constexpr int kWaveTop = 16;

} // namespace

int CellRoutes::levelAt(int x, int y) const {
    return world_.kindAt(x, y) == Water ? kWaveTop : world_.heightAt(x, y);
}

bool CellRoutes::harms(int x, int y) const {
    const int kind = world_.kindAt(x, y);
    return kind == Fire || kind == Water;
}

bool CellRoutes::passableFrom(int level, int x, int y) const {
    const int kind = world_.kindAt(x, y);
    if (World::inside(x, y) && (kind == Potion || kind == Key)) {
        return true;
    }
    const int height = kind == Water ? kWaveTop : world_.heightAt(x, y);
    return height - level < kClimb;
}

bool CellRoutes::canStep(sf::Vector2i from, sf::Vector2i to) const {
    if (!World::inside(to.x, to.y) || forbidden_.count({cellIndex(from), cellIndex(to)})) {
        return false;
    }
    const int level = levelAt(from.x, from.y);
    // A hole of two pixels or less under the ground is a pit: nobody climbs out.
    const int kind = world_.kindAt(to.x, to.y);
    if (kind != Water && world_.heightAt(to.x, to.y) < 3) {
        return false;
    }
    if (!passableFrom(level, to.x, to.y)) {
        return false;
    }
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx != 0 && dy != 0) {
        // On a diagonal the hero crosses one of the two cells beside it, and the
        // control step tests a cell beside his aim: all must let him through.
        for (const sf::Vector2i side : {sf::Vector2i(from.x + dx, from.y), sf::Vector2i(from.x, from.y + dy)}) {
            if (!passableFrom(level, side.x, side.y) || harms(side.x, side.y) || world_.heightAt(side.x, side.y) < 3) {
                return false;
            }
        }
        if (dx < 0 && !passableFrom(level, from.x - 2, to.y)) {
            return false;
        }
        return true;
    }
    if (dy != 0) {
        // The rows are slanted: at the lowest pixel of his row the hero walking up or
        // down aims at the cell to the left of the one he walks into.
        return passableFrom(level, from.x - 1, to.y);
    }
    return true;
}

int CellRoutes::search(sf::Vector2i start, const std::function<bool(int x, int y)>& isGoal, std::vector<int>& cost,
                       std::vector<int>& cameFrom) const {
    cost.assign(kCellCount, kUnreached);
    cameFrom.assign(kCellCount, -1);
    using Entry = std::pair<int, int>; // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int first = cellIndex(start);
    cost[static_cast<std::size_t>(first)] = 0;
    open.push({0, first});
    while (!open.empty()) {
        const auto [reached, index] = open.top();
        open.pop();
        if (reached != cost[static_cast<std::size_t>(index)]) {
            continue;
        }
        const sf::Vector2i cell(index % kWorldSize, index / kWorldSize);
        if (index != first && isGoal && isGoal(cell.x, cell.y)) {
            return index;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const sf::Vector2i next(cell.x + dx, cell.y + dy);
                if ((dx == 0 && dy == 0) || !canStep(cell, next)) {
                    continue;
                }
                const int step =
                    (dx != 0 && dy != 0 ? kDiagonalCost : kStraightCost) + (harms(next.x, next.y) ? kElementCost : 0);
                const int total = reached + step;
                const std::size_t at = static_cast<std::size_t>(cellIndex(next));
                if (total < cost[at]) {
                    cost[at] = total;
                    cameFrom[at] = index;
                    open.push({total, cellIndex(next)});
                }
            }
        }
    }
    return -1;
}

std::vector<int> CellRoutes::costsFrom(sf::Vector2i start) const {
    std::vector<int> cost;
    std::vector<int> cameFrom;
    search(start, nullptr, cost, cameFrom);
    return cost;
}

CellRoute CellRoutes::to(sf::Vector2i start, const std::function<bool(int x, int y)>& isGoal) const {
    std::vector<int> cost;
    std::vector<int> cameFrom;
    const int first = cellIndex(start);
    const int goal = search(start, isGoal, cost, cameFrom);
    CellRoute route;
    for (int index = goal; index >= 0; index = cameFrom[static_cast<std::size_t>(index)]) {
        const sf::Vector2i cell(index % kWorldSize, index / kWorldSize);
        route.cells.push_back(cell);
        if (index != first && harms(cell.x, cell.y)) {
            ++route.elementCells;
        }
    }
    std::reverse(route.cells.begin(), route.cells.end());
    return route;
}

} // namespace Torv
