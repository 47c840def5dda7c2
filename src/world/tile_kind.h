// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vocabulary of a cell: how many there are, what a cell is (its kind) and the
// looks it can be drawn with. The kind decides what a cell does; the look and the
// tint only decide how it is drawn. Generation, the world, the tools and the tests
// all speak these names.
#include <cstdint>

namespace Torv {

// The world is a square of kWorldSize by kWorldSize cells.
constexpr int kWorldSize = 256;
constexpr int kCellCount = kWorldSize * kWorldSize;

enum TileKind : std::int32_t {
    Ground = 0,
    Fire = 1,
    Water = 3,
    Potion = 9,
    Key = 10,
    Exit = 11,
};

// The looks, as indices into the world's look table (World::sprites). Fire and water
// each have kElementFrames frames from their first look on; the four potion looks
// share one image, told apart by the cell's tint.
namespace Look {
enum : std::int32_t {
    kWhiteCube = 0, // loaded, never shown by a cell
    kGround = 1,    // plain ground: the default, and what taken pick-ups and spent elements leave
    kStone = 2,     // pillars, the border wall, canal banks, the stone spell
    kOrange = 3,    // loaded, never shown by a cell
    kFire = 4,      // the first of the fire frames
    kWater = 8,     // the first of the water frames
    kHealing = 12,
    kFirePotion = 13, // gives a fire charge
    kWaterPotion = 14,
    kStonePotion = 15,
    kMagentaPotion = 16,
    kKey = 17,
    kExit = 18,
    kCount = 19,
};
} // namespace Look

constexpr int kElementFrames = 4;

} // namespace Torv
