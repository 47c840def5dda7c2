// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/key_tour.h"

#include "world/tile_kind.h"

#include <algorithm>
#include <cstdint>

namespace Torv {

namespace {

using Cost = std::int64_t;
// A quarter of the range, so a sum of two costs, each kNever at most, cannot overflow.
constexpr Cost kNever = std::numeric_limits<Cost>::max() / 4;

Cost costTo(const std::vector<int>& costs, sf::Vector2i cell) {
    const int cost = costs[static_cast<std::size_t>(World::indexOf(cell.x, cell.y))];
    return cost == CellRoutes::kUnreached ? kNever : cost;
}

} // namespace

std::vector<sf::Vector2i> keyTour(const CellRoutes& routes, sf::Vector2i start,
                                  const std::function<bool(int x, int y)>& isExitSide) {
    const World& world = routes.world();
    const std::vector<int> fromStart = routes.costsFrom(start);
    std::vector<sf::Vector2i> keys;
    for (int y = 0; y < kWorldSize; ++y) {
        for (int x = 0; x < kWorldSize; ++x) {
            // A key with no route from `start` is dropped here, so it takes no bit in the sets
            // below.
            if (world.kindAt(x, y) == Key && costTo(fromStart, {x, y}) < kNever) {
                keys.push_back({x, y});
            }
        }
    }
    const std::size_t n = keys.size();
    if (n == 0) {
        return keys;
    }
    // Between keys, and from each key to the nearest side of an exit.
    std::vector<std::vector<Cost>> between(n, std::vector<Cost>(n, kNever));
    std::vector<Cost> toExit(n, kNever);
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<int> costs = routes.costsFrom(keys[i]);
        for (std::size_t j = 0; j < n; ++j) {
            // The costs run from key i to key j; the way back has its own entry, from key j's own
            // search.
            between[i][j] = costTo(costs, keys[j]);
        }
        for (int y = 0; y < kWorldSize; ++y) {
            for (int x = 0; x < kWorldSize; ++x) {
                if (isExitSide(x, y)) {
                    toExit[i] = std::min(toExit[i], costTo(costs, {x, y}));
                }
            }
        }
    }
    // best[set][last]: the cheapest way to take the keys of `set`, ending at `last`.
    const std::size_t sets = std::size_t(1) << n;
    // Bit i of a set stands for keys[i], so ten keys make 1024 sets of ten possible endings each.
    std::vector<std::vector<Cost>> best(sets, std::vector<Cost>(n, kNever));
    std::vector<std::vector<int>> before(sets, std::vector<int>(n, -1));
    for (std::size_t i = 0; i < n; ++i) {
        // A set of one key is the walk from `start`; its `before` stays -1, as no key precedes it.
        best[std::size_t(1) << i][i] = costTo(fromStart, keys[i]);
    }
    // Adding a key always gives a larger number (set 5, keys 0 and 2, grows to 7 with key 1), so
    // counting upwards finishes a set before it is extended.
    for (std::size_t set = 1; set < sets; ++set) {
        for (std::size_t last = 0; last < n; ++last) {
            if (best[set][last] >= kNever) {
                continue;
            }
            for (std::size_t next = 0; next < n; ++next) {
                const std::size_t bigger = set | (std::size_t(1) << next);
                const Cost cost = best[set][last] + between[last][next];
                // `bigger` equals `set` when `next` is already taken. A sum of kNever or more
                // never beats the initial kNever, so an unreachable leg is not recorded.
                if (bigger != set && cost < best[bigger][next]) {
                    best[bigger][next] = cost;
                    before[bigger][next] = static_cast<int>(last);
                }
            }
        }
    }
    const std::size_t all = sets - 1;
    std::size_t last = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // The walk to the exit counts too, so a dearer tour may win by ending nearer to one; a tie
        // keeps the lower index.
        if (best[all][i] + toExit[i] < best[all][last] + toExit[last]) {
            last = i;
        }
    }
    std::vector<sf::Vector2i> tour;
    for (std::size_t set = all; set != 0;) {
        tour.push_back(keys[last]);
        // Read before the bit of `last` is cleared, since the entry belongs to the set that still
        // holds it. With before[7][2] = 0 and before[3][0] = 1, the keys come out as 2, 0, 1 and
        // are reversed below.
        const int previous = before[set][last];
        set &= ~(std::size_t(1) << last);
        last = static_cast<std::size_t>(std::max(previous, 0));
    }
    std::reverse(tour.begin(), tour.end());
    return tour;
}

} // namespace Torv
