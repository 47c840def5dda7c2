// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/world_generation.h"

#include "world/tile_kind.h"

#include <cmath>

namespace Torv {

namespace {

// A random draw masked to this is a column or row anywhere in the world.
constexpr int kCoordinateMask = kWorldSize - 1;
static_assert((kWorldSize & kCoordinateMask) == 0, "the world's side is a power of two");
constexpr int kLast = kWorldSize - 1;

int indexOf(int x, int y) {
    return y * kWorldSize + x;
}

void writeCell(CellLayerView cells, int x, int y, std::int32_t height, std::uint32_t tint, std::int32_t kind,
               std::int32_t look) {
    const int i = indexOf(x, y);
    cells.height[i] = height;
    cells.tint[i] = tint;
    cells.kind[i] = kind;
    cells.spriteIndex[i] = look;
}

// A random cell is two draws, column first; any cell, border included, can come up.
struct RandomCell {
    int x;
    int y;
};
RandomCell randomCell(Random& random) {
    const int x = random.rand() & kCoordinateMask;
    const int y = random.rand() & kCoordinateMask;
    return {x, y};
}

bool isWater(CellLayerView cells, int x, int y) {
    return x >= 0 && x < kWorldSize && y >= 0 && y < kWorldSize && cells.kind[indexOf(x, y)] == Water;
}

} // namespace

namespace Generation {

void placeDefaultGround(CellLayerView cells) {
    for (int i = 0; i < kCellCount; ++i) {
        cells.height[i] = 16;
        cells.tint[i] = kGrey;
        cells.kind[i] = Ground;
        cells.spriteIndex[i] = Look::kGround;
    }
}

void placeWaterRing(CellLayerView cells) {
    // A circle of radius 64 about the corner (0, 0); negative coordinates wrap, so it
    // shows as a quarter ring at each corner. The angle is single precision but each
    // step is added in double: the number of turns (629) depends on it.
    float a = 0.f;
    do {
        int x = static_cast<int>(64.f * std::cos(a));
        int y = static_cast<int>(64.f * std::sin(a));
        if (x < 0)
            x += kWorldSize;
        if (y < 0)
            y += kWorldSize;
        const int left = x - 1 < 0 ? kLast : x - 1;
        const int up = y - 1 < 0 ? kLast : y - 1;
        writeCell(cells, x, y, 8, kGrey, Water, Look::kWater);
        writeCell(cells, left, y, 8, kGrey, Water, Look::kWater);
        writeCell(cells, left, up, 8, kGrey, Water, Look::kWater);
        a = static_cast<float>(static_cast<double>(a) + 0.01);
    } while (6.2831853 > a);
}

void placePillars(CellLayerView cells, Random& random) {
    for (int n = 0; n < 1000; ++n) {
        const RandomCell cell = randomCell(random);
        const int h = static_cast<int>(random.rand() * 128.0 / Random::kMax);
        writeCell(cells, cell.x, cell.y, h, kWhite, Ground, Look::kStone);
    }
}

void placeHealingBlocks(CellLayerView cells, Random& random) {
    for (int n = 0; n < 100; ++n) {
        const RandomCell cell = randomCell(random);
        writeCell(cells, cell.x, cell.y, 28, kWhite, Ground, Look::kHealing);
    }
}

void placeKeys(CellLayerView cells, Random& random) {
    for (int n = 0; n < 10; ++n) {
        const RandomCell cell = randomCell(random);
        writeCell(cells, cell.x, cell.y, 34, kWhite, Key, Look::kKey);
    }
}

void placePotions(CellLayerView cells, Random& random) {
    for (int n = 0; n < 100; ++n) {
        const RandomCell cell = randomCell(random);
        const int i = indexOf(cell.x, cell.y);
        cells.height[i] = 33;
        cells.kind[i] = Potion;
        int k = static_cast<int>(static_cast<float>(random.rand() * 4.0 / Random::kMax));
        if (k > 3)
            k = 3;
        cells.tint[i] = kPotionTints[k];
        cells.spriteIndex[i] = Look::kFirePotion + k;
    }
}

void placeFireFields(CellLayerView cells, Random& random) {
    for (int n = 0; n < 100; ++n) {
        const int c0 = random.rand() & kCoordinateMask;
        const int r0 = random.rand() & kCoordinateMask;
        for (int y = r0; y < r0 + 10; ++y) {
            for (int x = c0; x < c0 + 10; ++x) {
                // Fields are clipped at the right and bottom edges, never wrapped.
                if (x > kLast || y > kLast)
                    continue;
                // Fire never shares a side with water; a diagonal neighbour is fine.
                if (isWater(cells, x, y) || isWater(cells, x - 1, y) || isWater(cells, x + 1, y) ||
                    isWater(cells, x, y - 1) || isWater(cells, x, y + 1))
                    continue;
                const int h = static_cast<int>(static_cast<float>(8.0 + random.rand() * 8.0 / Random::kMax));
                writeCell(cells, x, y, h, kWhite, Fire, Look::kFire);
            }
        }
    }
}

void placeWallAndCanals(CellLayerView cells) {
    // The two canals are written turn about, so where they cross, and where they meet
    // the wall, the later write wins: closed at the top and left, open at the bottom
    // and right.
    for (int i = 0; i < kWorldSize; ++i) {
        writeCell(cells, 0, i, 64, kMagenta, Ground, Look::kStone);
        writeCell(cells, kLast, i, 64, kMagenta, Ground, Look::kStone);
        writeCell(cells, i, 0, 64, kMagenta, Ground, Look::kStone);
        writeCell(cells, i, kLast, 64, kMagenta, Ground, Look::kStone);

        writeCell(cells, 125, i, 18, kWhite, Ground, Look::kStone);
        for (int x = 126; x <= 128; ++x)
            writeCell(cells, x, i, 8, kGrey, Water, Look::kWater);
        writeCell(cells, 129, i, 18, kWhite, Ground, Look::kStone);

        writeCell(cells, i, 125, 18, kWhite, Ground, Look::kStone);
        for (int y = 126; y <= 128; ++y)
            writeCell(cells, i, y, 8, kGrey, Water, Look::kWater);
        writeCell(cells, i, 129, 18, kWhite, Ground, Look::kStone);
    }
}

void placeExits(CellLayerView cells, Random& random) {
    for (int n = 0; n < 10; ++n) {
        const RandomCell cell = randomCell(random);
        writeCell(cells, cell.x, cell.y, 32, kWhite, Exit, Look::kExit);
    }
}

} // namespace Generation

void generateWorld(CellLayerView cells, Random& random) {
    using namespace Generation;
    placeDefaultGround(cells);
    placeWaterRing(cells);
    placePillars(cells, random);
    placeHealingBlocks(cells, random);
    placeKeys(cells, random);
    placePotions(cells, random);
    placeFireFields(cells, random);
    placeWallAndCanals(cells);
    placeExits(cells, random);
}

int countKeys(const std::int32_t* kind) {
    int keys = 0;
    for (int i = 0; i < kCellCount; ++i)
        keys += kind[i] == Key ? 1 : 0;
    return keys;
}

} // namespace Torv
