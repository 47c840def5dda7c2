// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/hero_footing.h"

#include "game/control_step.h"

#include <vector>

namespace Torv {

namespace {

// The hero's place in the world's drawing window: cell 10 of row 15, or of row 16
// when the view is shifted down by a pixel or more; the window's first column moves
// one to the right every second row.
constexpr int kHeroColumn = 10;
constexpr int kHeroRow = 15;
// The sprite reaches into the cell on the right past this many pixels of its own cell,
// and into the cell above while the view is shifted down by 1 to 3 pixels.
constexpr int kRightOverlapFrom = 6;
constexpr int kUpperOverlapTo = 3;

int heroRow(const CameraSplit& split) {
    return kHeroRow + (split.shiftY > 0 ? 1 : 0);
}

// The middle of `values`, which are in order.
int middleOf(const std::vector<int>& values) {
    return values[values.size() / 2];
}

} // namespace

sf::Vector2i heroCellAt(sf::Vector2i scroll) {
    const CameraSplit split = splitCamera(scroll.x, scroll.y);
    const int row = heroRow(split);
    return {split.firstColumn + (row + 1) / 2 + kHeroColumn, split.firstRow + row};
}

bool standsClear(sf::Vector2i scroll) {
    const CameraSplit split = splitCamera(scroll.x, scroll.y);
    const bool right = split.shiftX + split.shiftY >= kRightOverlapFrom;
    const bool upper = split.shiftY >= 1 && split.shiftY <= kUpperOverlapTo;
    return !right && !upper;
}

sf::Vector2i clearSpotIn(sf::Vector2i cell) {
    // A column is 16 pixels of the camera's x and a row 8 of its y, whatever the split
    // does about zero; look a little beyond either side.
    std::vector<int> xs;
    for (int x = 16 * (cell.x - 18) - 20; x <= 16 * (cell.x - 18) + 20; ++x) {
        const sf::Vector2i at(x, 8 * (cell.y - 16) + 6);
        if (heroCellAt(at).x == cell.x && standsClear({x, 0})) {
            xs.push_back(x);
        }
    }
    std::vector<int> ys;
    for (int y = 8 * (cell.y - 15) - 12; y <= 8 * (cell.y - 15) + 12; ++y) {
        if (heroCellAt({0, y}).y == cell.y && standsClear({0, y})) {
            ys.push_back(y);
        }
    }
    return {middleOf(xs), middleOf(ys)};
}

} // namespace Torv
