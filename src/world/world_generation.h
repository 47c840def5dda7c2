// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generation of a fresh world, step by step in the fixed order the game relies on:
// ground, water ring, pillars, healing blocks, keys, potions, fire fields, border wall
// with canals, exits. World's constructor runs it on its own layers; the world-map tool
// and the generation benchmark run it on plain layers, with no window or textures.
#include "world/random.h"

#include <cstdint>
#include <vector>

namespace Torv {

// The four layers generation writes, as views of 65,536 cells each.
struct CellLayers {
    std::int32_t* height;
    std::uint32_t* tint;
    std::int32_t* kind;
    std::int32_t* spriteIndex;
};

// Layers that own their cells, for programs that only want the generated map.
struct GeneratedCells {
    GeneratedCells();
    CellLayers layers();

    std::vector<std::int32_t> height;
    std::vector<std::uint32_t> tint;
    std::vector<std::int32_t> kind;
    std::vector<std::int32_t> spriteIndex;
};

namespace Generation {

constexpr std::uint32_t kGrey = 0x7f7f7fffu;
constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr std::uint32_t kMagenta = 0xff00ffffu;
constexpr std::uint32_t kPotionTints[4] = {0xff0000ffu, 0x0000ffffu, 0xffffffffu, 0xff00ffffu};

// The steps in the order generateWorld runs them; each overwrites what it writes.
void placeDefaultGround(CellLayers cells);
void placeWaterRing(CellLayers cells);
void placePillars(CellLayers cells, Random& random);
void placeHealingBlocks(CellLayers cells, Random& random);
void placeKeys(CellLayers cells, Random& random);
void placePotions(CellLayers cells, Random& random);
void placeFireFields(CellLayers cells, Random& random);
void placeWallAndCanals(CellLayers cells);
void placeExits(CellLayers cells, Random& random);

} // namespace Generation

void generateWorld(CellLayers cells, Random& random);

// How many cells of a generated world still hold a key.
int countKeys(const std::int32_t* kind);

} // namespace Torv
