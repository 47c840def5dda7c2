// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order in which the win planner fetches the keys: of all orders, the one whose
// routes (start to the first key, key to key, the last key to the nearest side of an
// exit) cost least together. A world holds ten keys at most, so every order is weighed.
#include "winplan/cell_routes.h"

#include <functional>
#include <vector>

namespace Torv {

// The keys of `routes`' world reachable from `start`, in the cheapest order.
std::vector<sf::Vector2i> keyTour(const CellRoutes& routes, sf::Vector2i start,
                                  const std::function<bool(int x, int y)>& isExitSide);

} // namespace Torv
