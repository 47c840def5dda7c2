// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generation of a fresh world, step by step in the fixed order the game relies on:
// ground, water ring, pillars, healing blocks, keys, potions, fire fields, border wall
// with canals, exits. World's constructor runs it on its own layers; the world-map tool
// and the generation benchmark run it on plain layers, with no window or textures.
#include "world/cell_layers.h"
#include "world/random.h"

#include <cstdint>

namespace Torv {

namespace Generation {

constexpr std::uint32_t kGrey = 0x7f7f7fffu;
constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr std::uint32_t kMagenta = 0xff00ffffu;
constexpr std::uint32_t kPotionTints[4] = {0xff0000ffu, 0x0000ffffu, 0xffffffffu, 0xff00ffffu};

// The steps in the order generateWorld runs them; each overwrites what it writes.
void placeDefaultGround(CellLayerView cells);
void placeWaterRing(CellLayerView cells);
void placePillars(CellLayerView cells, Random& random);
void placeHealingBlocks(CellLayerView cells, Random& random);
void placeKeys(CellLayerView cells, Random& random);
void placePotions(CellLayerView cells, Random& random);
void placeFireFields(CellLayerView cells, Random& random);
void placeWallAndCanals(CellLayerView cells);
void placeExits(CellLayerView cells, Random& random);

} // namespace Generation

void generateWorld(CellLayerView cells, Random& random);

// How many cells of a generated world still hold a key.
int countKeys(const std::int32_t* kind);

} // namespace Torv
