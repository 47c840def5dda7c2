// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/tile_kind.h"
#include "world/world_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using namespace Torv::Generation;

// Checks world generation both step by step and as a whole. The steps write into the same four
// layers, so a later one can replace what an earlier one placed, and the random ones draw from a
// single generator handed along. Many tests run a second generator from the same state, repeat the
// draws by the stated rule and compare the predicted cells and the final state. One draw more or
// less, or two draws swapped, therefore shifts everything that follows. Cells are addressed row by
// row, as y times the world's width plus x.
int at(int x, int y) {
    return y * kWorldSize + x;
}

// Gathers one cell's values from the four parallel layers. The member order matters because tests
// write cells as plain lists, such as {34, kWhite, Key, Look::kKey}.
struct Cell {
    int height;
    std::uint32_t tint;
    int kind;
    int look;
};
// Does not check the range, so x and y must lie inside the grid; water below is the helper that
// accepts coordinates beyond it.
Cell cellAt(const CellLayers& cells, int x, int y) {
    const int i = at(x, y);
    return {cells.height[i], cells.tint[i], cells.kind[i], cells.spriteIndex[i]};
}

void expectCell(const CellLayers& cells, int x, int y, Cell expected, const std::string& what) {
    // The four values are compared separately and without stopping, so one run reports each layer
    // that differs.
    const Cell actual = cellAt(cells, x, y);
    EXPECT_EQ(actual.height, expected.height) << what << " height at (" << x << ", " << y << ")";
    EXPECT_EQ(actual.tint, expected.tint) << what << " tint at (" << x << ", " << y << ")";
    EXPECT_EQ(actual.kind, expected.kind) << what << " kind at (" << x << ", " << y << ")";
    EXPECT_EQ(actual.look, expected.look) << what << " look at (" << x << ", " << y << ")";
}

const Cell kWall{64, kMagenta, Ground, Look::kStone};
// Banks stand 2 above the level ground of 16, while canal water has the same height, tint and look
// as the ring's water.
const Cell kBank{18, kWhite, Ground, Look::kStone};
const Cell kCanal{8, kGrey, Water, Look::kWater};

bool water(const CellLayers& cells, int x, int y) {
    // The range test comes first so that a neighbour at -1 or 256 answers false without reading
    // outside the layer. There is no wrap to the opposite edge.
    return x >= 0 && x < kWorldSize && y >= 0 && y < kWorldSize && cells.kind[at(x, y)] == Water;
}

// Steps 1 to 6 of the generation: the world as the fire fields find it.
void generateUpToFire(CellLayers& cells, Random& random) {
    // Keep these calls in order: the steps overwrite one another, and the four that take the
    // generator start where the one before them stopped. Ground and ring draw nothing.
    placeDefaultGround(cells.view());
    placeWaterRing(cells.view());
    placePillars(cells.view(), random);
    placeHealingBlocks(cells.view(), random);
    placeKeys(cells.view(), random);
    placePotions(cells.view(), random);
}

// FNV-1a over the layers in the order height, tint, kind, look: each cell's value as
// four little-endian bytes, row by row.
std::uint64_t layersDigest(const CellLayers& cells) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    const auto add = [&](std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            // Takes the lowest byte first, so 0x0102 is fed in as 2, 1, 0, 0 whatever the
            // machine's byte order. The product is meant to wrap at 64 bits.
            digest = (digest ^ ((value >> (8 * byte)) & 0xffu)) * 0x100000001b3u;
        }
    };
    // The layer order is part of the pinned value; swapping two of these loops changes the digest
    // even if the world is the same.
    for (std::int32_t value : cells.height)
        add(static_cast<std::uint32_t>(value));
    for (std::uint32_t value : cells.tint)
        add(value);
    for (std::int32_t value : cells.kind)
        add(static_cast<std::uint32_t>(value));
    for (std::int32_t value : cells.spriteIndex)
        add(static_cast<std::uint32_t>(value));
    return digest;
}

TEST(WorldGeneration, FirstWorldOfARunIsAlwaysTheSame) {
    Random first;
    Random second;
    CellLayers a;
    CellLayers b;
    generateWorld(a.view(), first);
    generateWorld(b.view(), second);
    // Compared with each other before the pinned values, so a result that varies between runs can
    // be told from one that changed for good.
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.spriteIndex, b.spriteIndex);
    EXPECT_EQ(first.state, second.state);

    // Pinned to the first world as tests/world/first_world.py generates it apart from
    // this code, from the written rules of the nine steps: of ten keys and a hundred
    // potions, 9 and 82 are left after the later steps; ten exits in ten cells; the
    // ring and canal water.
    const auto count = [&](int kind) { return std::count(a.kind.begin(), a.kind.end(), kind); };
    EXPECT_EQ(count(Key), 9);
    EXPECT_EQ(count(Exit), 10);
    EXPECT_EQ(count(Potion), 82);
    EXPECT_EQ(count(Water), 2340);
    EXPECT_EQ(layersDigest(a), 0x90de8efbc19348a5u);
    // An extra draw after the last write would leave the layers as they are, yet it would shift
    // the next world of the run. Only the final state shows that.
    EXPECT_EQ(first.state, 71209873u) << "the world took another number of draws";
}

TEST(WorldGeneration, NextWorldOfTheRunFollowsOnFromTheSequence) {
    Random random;
    CellLayers first;
    CellLayers second;
    generateWorld(first.view(), random);
    // Uses the same generator without a reset, so this world starts from the state the first one
    // left.
    generateWorld(second.view(), random);
    EXPECT_NE(first.kind, second.kind);
}

TEST(WorldGeneration, RingIsFourQuarterArcsAtDistance64FromTheCorners) {
    CellLayers cells;
    placeDefaultGround(cells.view());
    placeWaterRing(cells.view());

    // The arc of the top-left corner runs from column 64 of row 0 down to column 0 (the
    // single-precision sine never quite reaches 1, so there it ends on row 63), and the
    // wrap puts the stamp's neighbours on the far edges.
    EXPECT_TRUE(water(cells, 64, 0));
    EXPECT_TRUE(water(cells, 63, 0));
    EXPECT_TRUE(water(cells, 63, 255));
    EXPECT_TRUE(water(cells, 0, 63));
    EXPECT_TRUE(water(cells, 255, 62));
    int ringCells = 0;
    for (int y = 0; y < kWorldSize; ++y) {
        for (int x = 0; x < kWorldSize; ++x) {
            if (!water(cells, x, y))
                continue;
            ++ringCells;
            EXPECT_EQ(cellAt(cells, x, y).height, 8);
            EXPECT_EQ(cellAt(cells, x, y).tint, kGrey);
            EXPECT_EQ(cellAt(cells, x, y).look, Look::kWater);
            // Distance to the nearest corner, the corner cell being (0, 0) wrapped.
            const double dx = std::min(x, kWorldSize - x);
            const double dy = std::min(y, kWorldSize - y);
            const double distance = std::sqrt(dx * dx + dy * dy);
            EXPECT_GT(distance, 61.0) << "(" << x << ", " << y << ")";
            EXPECT_LT(distance, 66.0) << "(" << x << ", " << y << ")";
        }
    }
    // The checks inside the loop would also pass on a world without any water, so a minimum number
    // of ring cells is required.
    EXPECT_GT(ringCells, 400);

    // Each quarter ring cuts its corner off from the rest of the quadrant: walking
    // through side neighbours from near the corner never reaches the quadrant's middle.
    const std::vector<std::pair<int, int>> corners = {{10, 10}, {245, 10}, {10, 245}, {245, 245}};
    for (const auto& [cx, cy] : corners) {
        std::vector<bool> seen(kWorldSize * kWorldSize, false);
        std::queue<std::pair<int, int>> open;
        open.push({cx, cy});
        // Cells are marked when they are queued and not when they are taken out, so none enters
        // the queue twice.
        seen[at(cx, cy)] = true;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop();
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                // Steps wrap at the edges, as the ring itself does. Adding the world's size first
                // keeps the left operand of % from being negative: -1 becomes 255.
                const int nx = (x + step[0] + kWorldSize) % kWorldSize;
                const int ny = (y + step[1] + kWorldSize) % kWorldSize;
                if (seen[at(nx, ny)] || water(cells, nx, ny))
                    continue;
                seen[at(nx, ny)] = true;
                open.push({nx, ny});
            }
        }
        EXPECT_FALSE(seen[at(64, 64)]) << "corner near (" << cx << ", " << cy << ") is open";
        EXPECT_FALSE(seen[at(191, 191)]) << "corner near (" << cx << ", " << cy << ") is open";
    }
}

TEST(WorldGeneration, BorderWallOverwritesTheRingOnTheOuterRowsAndColumns) {
    Random random;
    CellLayers cells;
    // Needs the full generation, because the wall belongs to a later step than the ring and the
    // test is about which of them wins.
    generateWorld(cells.view(), random);
    // Ring cells on the edges (outside the canal mouths) are wall now.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{64, 0}, {63, 0}, {0, 64}, {192, 255}, {255, 192}})
        expectCell(cells, x, y, kWall, "wall over ring");
    // And just inside the wall the ring is still there.
    EXPECT_TRUE(water(cells, 63, 1) || water(cells, 64, 1) || water(cells, 62, 1));
}

TEST(WorldGeneration, CanalCrossingIsDecidedByTheLaterWrite) {
    CellLayers cells;
    placeDefaultGround(cells.view());
    placeWallAndCanals(cells.view());
    // S is bank and W is canal, for columns and rows 125 to 129. The picture is not symmetric:
    // (126, 125) is bank but (126, 129) is canal, which is how the order of the writes shows.
    const std::vector<std::string> rows = {"SSSSS", "SWWWW", "SWWWW", "SWWWW", "SWWWS"};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            expectCell(cells, 125 + c, 125 + r, rows[r][c] == 'S' ? kBank : kCanal,
                       "crossing row " + std::to_string(125 + r));
}

TEST(WorldGeneration, WallIsClosedAtTopAndLeftAndOpenWhereCanalsMeetBottomAndRight) {
    CellLayers cells;
    placeDefaultGround(cells.view());
    placeWallAndCanals(cells.view());
    struct Case {
        int x;
        int y;
        Cell expected;
        const char* what;
    };
    std::vector<Case> cases;
    for (int i = 125; i <= 129; ++i) {
        cases.push_back({i, 0, kWall, "top"});
        cases.push_back({0, i, kWall, "left"});
        // At the bottom and right edges the outer two of the five cells are banks and 126 to 128
        // are open water, whereas the same five cells at the top and left are wall.
        const Cell mouth = (i == 125 || i == 129) ? kBank : kCanal;
        cases.push_back({i, kWorldSize - 1, mouth, "bottom"});
        cases.push_back({kWorldSize - 1, i, mouth, "right"});
    }
    // Away from the canals the wall runs round all four edges.
    cases.push_back({0, 0, kWall, "corner"});
    cases.push_back({kWorldSize - 1, kWorldSize - 1, kWall, "corner"});
    cases.push_back({40, kWorldSize - 1, kWall, "bottom"});
    cases.push_back({kWorldSize - 1, 40, kWall, "right"});
    for (const Case& c : cases)
        expectCell(cells, c.x, c.y, c.expected, c.what);
    // The canals run the whole length between their banks.
    for (int i = 1; i < kWorldSize - 1; ++i) {
        if (i >= 125 && i <= 129)
            continue;
        expectCell(cells, 125, i, kBank, "north-south bank");
        expectCell(cells, 127, i, kCanal, "north-south canal");
        expectCell(cells, i, 129, kBank, "east-west bank");
        expectCell(cells, i, 126, kCanal, "east-west canal");
    }
}

TEST(WorldGeneration, PillarsTakeColumnRowAndHeightDrawsAndTheLastWriteWins) {
    Random random;
    CellLayers cells;
    placeDefaultGround(cells.view());
    placePillars(cells.view(), random);

    // Starts in the same state as the first generator, which placing the ground has not touched.
    Random replay;
    std::map<int, int> heightByCell;
    for (int n = 0; n < 1000; ++n) {
        // The mask keeps the low bits, which equals a remainder because the world's size is a
        // power of two.
        const int x = replay.rand() & (kWorldSize - 1);
        const int y = replay.rand() & (kWorldSize - 1);
        const int r = replay.rand();
        // Scales a draw to 0 to 128 and drops the fraction. A draw of 255 gives 0, 256 gives 1 and
        // 32767 gives 128. Assigning to the map lets a later pillar replace an earlier one on the
        // same cell.
        heightByCell[at(x, y)] = static_cast<int>(static_cast<double>(r) * 128.0 / 32767.0);
    }
    EXPECT_EQ(random.state, replay.state);
    int dips = 0;
    for (const auto& [index, h] : heightByCell) {
        expectCell(cells, index % kWorldSize, index / kWorldSize, {h, kWhite, Ground, Look::kStone}, "pillar");
        dips += h == 0 ? 1 : 0;
    }
    // A pillar of height 0 is a hole a block deep in the level ground.
    EXPECT_GT(dips, 0);
    int untouched = 0;
    // Counts cells without a pillar that still are default ground. Together with the distinct
    // pillar cells they must make up the whole grid, so a write anywhere else is noticed.
    for (int i = 0; i < kWorldSize * kWorldSize; ++i)
        untouched +=
            heightByCell.count(i) ? 0 : (cells.height[i] == 16 && cells.spriteIndex[i] == Look::kGround ? 1 : 0);
    EXPECT_EQ(untouched + static_cast<int>(heightByCell.size()), kWorldSize * kWorldSize);
}

TEST(WorldGeneration, FireNeverSharesASideWithRingWaterButMaySitDiagonalToIt) {
    Random random;
    CellLayers cells;
    // The canals come in a later step, so the water found here is the ring's.
    generateUpToFire(cells, random);
    placeFireFields(cells.view(), random);
    int fire = 0;
    int diagonal = 0;
    for (int y = 0; y < kWorldSize; ++y) {
        for (int x = 0; x < kWorldSize; ++x) {
            if (cells.kind[at(x, y)] != Fire)
                continue;
            ++fire;
            const Cell c = cellAt(cells, x, y);
            EXPECT_GE(c.height, 8);
            EXPECT_LE(c.height, 16);
            EXPECT_EQ(c.tint, kWhite);
            EXPECT_EQ(c.look, Look::kFire);
            EXPECT_FALSE(water(cells, x - 1, y) || water(cells, x + 1, y) || water(cells, x, y - 1) ||
                         water(cells, x, y + 1))
                << "fire beside water at (" << x << ", " << y << ")";
            if (water(cells, x - 1, y - 1) || water(cells, x + 1, y - 1) || water(cells, x - 1, y + 1) ||
                water(cells, x + 1, y + 1))
                ++diagonal;
        }
    }
    // Without fire the checks above would have nothing to test. The diagonal count shows that the
    // rule looks at side neighbours and not at corners.
    EXPECT_GT(fire, 1000);
    EXPECT_GT(diagonal, 0);
}

// The draws the generation consumes, counted from the stated rule: 3 per pillar, 2 per
// healing block, 2 per key, 3 per potion, 2 per fire field plus 1 per written fire cell,
// 2 per exit. Returns the generator as it stands before the exits.
Random replayUpToExits(const CellLayers& beforeFire, long& draws) {
    Random replay;
    draws = 0;
    // This is 3000 + 200 + 20 + 300 = 3520 draws. Their values do not matter here, only how far
    // they move the generator.
    const long before = 3 * 1000 + 2 * 100 + 2 * 10 + 3 * 100;
    for (long i = 0; i < before; ++i)
        replay.rand();
    draws += before;
    for (int field = 0; field < 100; ++field) {
        const int c0 = replay.rand() & (kWorldSize - 1);
        const int r0 = replay.rand() & (kWorldSize - 1);
        draws += 2;
        // A field of ten by ten is cut off at the right and bottom edges and does not wrap, so a
        // field near them takes fewer draws.
        for (int y = r0; y < r0 + 10 && y < kWorldSize; ++y) {
            for (int x = c0; x < c0 + 10 && x < kWorldSize; ++x) {
                // A cell that is water or has water at a side is skipped without a draw. The
                // layers from before the fire are enough to decide this as long as fire adds or
                // removes no water.
                if (water(beforeFire, x, y) || water(beforeFire, x - 1, y) || water(beforeFire, x + 1, y) ||
                    water(beforeFire, x, y - 1) || water(beforeFire, x, y + 1))
                    continue;
                // Cells shared by two fields draw once for each field, so the loop does not
                // remember which cells are already burning.
                replay.rand();
                ++draws;
            }
        }
    }
    return replay;
}

TEST(WorldGeneration, ConsumesExactlyTheStatedNumberOfDrawsAndPlacesTenExitsLast) {
    // A generator of its own, so that building the layers up to the fire does not advance the one
    // used for the whole world.
    Random probe;
    CellLayers beforeFire;
    generateUpToFire(beforeFire, probe);

    Random random;
    CellLayers cells;
    generateWorld(cells.view(), random);

    long draws = 0;
    Random replay = replayUpToExits(beforeFire, draws);
    std::vector<std::pair<int, int>> exits;
    // The wall and canal step takes no draws, so the exits' pairs follow straight after the last
    // fire cell.
    for (int n = 0; n < 10; ++n) {
        const int x = replay.rand() & (kWorldSize - 1);
        const int y = replay.rand() & (kWorldSize - 1);
        exits.push_back({x, y});
    }
    draws += 20;
    EXPECT_EQ(random.state, replay.state) << "expected " << draws << " draws";
    // 3520 draws, 200 for the fields' corners and 20 for the exits make 3740, so anything above
    // that proves that fire cells were written.
    EXPECT_GT(draws, 3740);
    // Exits are written last and alike, so the check holds even if two of them fall on the same
    // cell.
    for (const auto& [x, y] : exits)
        expectCell(cells, x, y, {32, kWhite, Exit, Look::kExit}, "exit");
}

TEST(WorldGeneration, KeysArePlacedAndCountedAfterLaterStepsOverwriteSome) {
    Random random;
    CellLayers cells;
    placeDefaultGround(cells.view());
    placeWaterRing(cells.view());
    placePillars(cells.view(), random);
    placeHealingBlocks(cells.view(), random);
    // A copy taken just before the keys are placed gives the same draws again and foretells their
    // cells.
    Random keysFrom = random;
    placeKeys(cells.view(), random);
    std::map<int, bool> keyCells;
    for (int n = 0; n < 10; ++n) {
        const int x = keysFrom.rand() & (kWorldSize - 1);
        const int y = keysFrom.rand() & (kWorldSize - 1);
        keyCells[at(x, y)] = true;
        expectCell(cells, x, y, {34, kWhite, Key, Look::kKey}, "key");
    }
    // The map holds a cell once however often it was drawn, so two keys on one cell are expected
    // to count as one.
    EXPECT_EQ(countKeys(cells.kind.data()), static_cast<int>(keyCells.size()));
}

TEST(WorldGeneration, PotionsTakeTheirKindFromTheThirdDraw) {
    Random random;
    CellLayers cells;
    placeDefaultGround(cells.view());
    Random replay = random;
    placePotions(cells.view(), random);
    std::map<int, int> kindByCell;
    for (int n = 0; n < 100; ++n) {
        const int x = replay.rand() & (kWorldSize - 1);
        const int y = replay.rand() & (kWorldSize - 1);
        // Scales the draw to 0 to 4: 8191 gives 0 and 8192 gives 1. The top draw 32767 gives
        // exactly 4, which the next line brings back to 3, the last kind. The last potion drawn
        // for a cell decides its kind.
        int k = static_cast<int>(static_cast<float>(replay.rand() * 4.0 / 32767.0));
        kindByCell[at(x, y)] = std::min(k, 3);
    }
    for (const auto& [index, k] : kindByCell)
        expectCell(cells, index % kWorldSize, index / kWorldSize, {33, kPotionTints[k], Potion, Look::kFirePotion + k},
                   "potion");
}

} // namespace
