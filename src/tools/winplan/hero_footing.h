// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the hero stands for a camera position, worked out as the world's pass finds it
// (the camera split): his cell, and whether his sprite also overlaps the cell to his
// right or the one above, which the pass then touches and tests for height too. The
// win planner steers him to spots that touch his own cell alone.
#include <SFML/System/Vector2.hpp>

namespace Torv {

// The cell under the hero with the camera at `scroll`.
sf::Vector2i heroCellAt(sf::Vector2i scroll);

// Whether the hero at `scroll` touches his own cell alone.
bool standsClear(sf::Vector2i scroll);

// The camera position nearest the middle of the spots in `cell` that stand clear.
sf::Vector2i clearSpotIn(sf::Vector2i cell);

} // namespace Torv
