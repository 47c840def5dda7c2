// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Torv;

// Checks how demons are built, walk, meet high ground, register in the world's cells and die. The
// fixture flattens the world first; the movement tests then place a demon with demonAt, call
// update once per step, and compare its position and the cell's entry. Each test owns its demons,
// while the occupant table holds raw pointers to them.
class EnemyTest : public ::testing::Test {
protected:
    EnemyTest() { f.flatten(); }

    std::unique_ptr<Enemy> demonAt(float x, float z, int kind = DemonKind::kOctopus, float y = 16.f) {
        auto demon = std::make_unique<Enemy>(f.textures, kind);
        demon->position = {x, y, z};
        return demon;
    }
    Enemy* occupantOf(int column, int row) const { return f.world->occupant[World::indexOf(column, row)]; }
    // Adds in double and rounds to float once, because positions are compared exactly; adding a
    // float 0.1 could differ in the last bit.
    float step(float from, double by) const { return static_cast<float>(static_cast<double>(from) + by); }

    Torv::Test::WorldFixture f;
};

TEST_F(EnemyTest, IdsComeFromOneCounterSharedByEveryDemon) {
    const Enemy first(f.textures, DemonKind::kOctopus);
    const Enemy second(f.textures, DemonKind::kWinged);
    // Other tests in the same process may have taken ids already, so only a lower bound and the
    // differences are fixed.
    EXPECT_GE(first.id, 1);
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(Enemy::nextId, second.id + 1);
}

TEST_F(EnemyTest, ConstructionTakesTheFourFramesOfItsKind) {
    for (int kind = DemonKind::kOctopus; kind < DemonKind::kCount; ++kind) {
        const Enemy demon(f.textures, kind);
        EXPECT_EQ(demon.kind, kind);
        EXPECT_EQ(demon.health, 1.f);
        EXPECT_EQ(demon.frame, 0.f);
        EXPECT_TRUE(demon.needsPlacing);
        EXPECT_EQ(demon.position, sf::Vector3f(0.f, 0.f, 0.f));
        // Texture ids run in blocks from 152: with four frames, kind 1 takes 156 to 159. Comparing
        // addresses shows that the sprites use the store's own textures.
        for (int i = 0; i < kDemonFrames; ++i)
            EXPECT_EQ(demon.frames[static_cast<std::size_t>(i)].getTexture(),
                      &f.textures.textures.at(152 + kDemonFrames * kind + i));
    }
}

TEST_F(EnemyTest, FirstStepOfAGameGoesTowardsTheTopLeftCorner) {
    auto demon = demonAt(100.f, 100.f);
    EXPECT_TRUE(demon->update(*f.world));
    EXPECT_FALSE(demon->needsPlacing);
    // Columns are 16 units wide and rows 8 deep, so 99.9 on both axes lies in column 6, row 12.
    EXPECT_EQ(demon->position, sf::Vector3f(step(100.f, -0.1), 16.f, step(100.f, -0.1)));
    // Registered in its cell with its place inside the cell.
    EXPECT_EQ(occupantOf(6, 12), demon.get());
    const auto [ox, oy] = f.world->occupantOffset[World::indexOf(6, 12)];
    EXPECT_FLOAT_EQ(ox, demon->position.x - 96.f);
    EXPECT_FLOAT_EQ(oy, demon->position.z - 96.f);
}

// Each axis steps 0.1 towards the target on its own, and downwards when already level with it.
// From 159.95 the step overshoots to 160.05 instead of stopping at 160.
TEST_F(EnemyTest, DemonNeverRestsOnTheTargetButStepsBackAcrossIt) {
    struct Case {
        float x;
        float z;
        float nx;
        float nz;
    };
    // Hero cell (10, 20): target corner (160, 160).
    const std::vector<Case> cases = {
        {160.f, 160.f, step(160.f, -0.1), step(160.f, -0.1)},
        {159.95f, 160.f, step(159.95f, 0.1), step(160.f, -0.1)},
        {170.f, 150.f, step(170.f, -0.1), step(150.f, 0.1)},
    };
    f.world->heroCell = {10, 20};
    for (const Case& c : cases) {
        auto demon = demonAt(c.x, c.z);
        demon->update(*f.world);
        EXPECT_EQ(demon->position.x, c.nx) << c.x << ", " << c.z;
        EXPECT_EQ(demon->position.z, c.nz) << c.x << ", " << c.z;
    }
}

TEST_F(EnemyTest, HighGroundAbove20HoldsTheDemonBack) {
    // Demon in cell (5, 5) at its top-left corner, heading down-right to (10, 10).
    f.world->heroCell = {10, 10};
    const float x = 16.f * 6 - 0.05f; // just left of column 6
    const float z = 8.f * 6 - 0.05f;  // just above row 6
    struct Case {
        const char* what;
        int diagonal;
        int alongX;
        bool movesX;
        bool movesZ;
    };
    // A full step goes from (95.95, 47.95) to (96.05, 48.05), crossing both cell borders at once.
    // The fallback along z is taken even though its cell has height 21 too.
    const std::vector<Case> cases = {
        {"height 20 does not block", 20, 16, true, true},
        {"diagonal blocked: slides along x", 21, 16, true, false},
        {"x blocked too: moves along z into the high cell", 21, 21, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.flatten();
        f.world->height[World::indexOf(6, 6)] = c.diagonal; // the diagonal step's cell
        f.world->height[World::indexOf(6, 5)] = c.alongX;   // the cell of the step along x
        f.world->height[World::indexOf(5, 6)] = c.diagonal; // the step along z shares the diagonal's row
        auto demon = demonAt(x, z);
        demon->update(*f.world);
        EXPECT_EQ(demon->position.x, c.movesX ? step(x, 0.1) : x);
        EXPECT_EQ(demon->position.z, c.movesZ ? step(z, 0.1) : z);
    }
}

TEST_F(EnemyTest, LastDemonRegisteredInACellOwnsItAndLeavingNeverClearsAnother) {
    f.world->heroCell = {0, 0};
    auto first = demonAt(100.f, 100.f);
    // One step leaves the two at 99.9 and 100.4, both in cell (6, 12), which has room for one
    // entry.
    auto second = demonAt(100.5f, 100.5f);
    first->update(*f.world);
    second->update(*f.world);
    EXPECT_EQ(occupantOf(6, 12), second.get());
    // The first walks out of the cell: the second's entry stays.
    first->position = {96.05f, 16.f, 100.f};
    // 96.05 steps to 95.95, which is column 5. A leaving demon may clear its old entry only while
    // that entry still points to itself.
    first->update(*f.world);
    EXPECT_EQ(occupantOf(5, 12), first.get());
    EXPECT_EQ(occupantOf(6, 12), second.get());
}

TEST_F(EnemyTest, DemonOutsideTheWorldIsNeitherRegisteredNorBlockedUntilItStepsIn) {
    f.world->heroCell = {0, 0};
    // Column 256: outside. Two steps bring it to column 255.
    auto demon = demonAt(4096.15f, 100.f);
    // 4096.15 steps to 4096.05, still column 256, and then to 4095.95, column 255.
    demon->update(*f.world);
    EXPECT_EQ(occupantOf(255, 12), nullptr);
    demon->update(*f.world);
    EXPECT_EQ(occupantOf(255, 12), demon.get());

    // Far below the last row (creators place demons down to z = 4080).
    auto below = demonAt(100.f, 4080.f);
    below->update(*f.world);
    for (int i = 0; i < kCellCount; ++i)
        ASSERT_NE(f.world->occupant[i], below.get());

    // A negative coordinate is invalid: never registered.
    auto invalid = demonAt(100.f, 100.f, 0, -1.f);
    // Here y is the negative coordinate. It keeps the demon out of the cells but does not stop it
    // walking.
    invalid->update(*f.world);
    EXPECT_EQ(invalid->position.z, step(100.f, -0.1));
    for (int i = 0; i < kCellCount; ++i)
        ASSERT_NE(f.world->occupant[i], invalid.get());
}

TEST_F(EnemyTest, DemonDiesAtExactlyZeroHealthAndLeavesItsCell) {
    struct Case {
        float health;
        bool alive;
    };
    for (const Case& c : std::vector<Case>{{0.f, false}, {-0.05f, false}, {0.001f, true}}) {
        f.flatten();
        auto demon = demonAt(100.f, 100.f);
        // Registers the demon while it is healthy, so that the next update has an entry to clear.
        demon->update(*f.world);
        ASSERT_EQ(occupantOf(6, 12), demon.get());
        demon->health = c.health;
        EXPECT_EQ(demon->update(*f.world), c.alive) << c.health;
        EXPECT_EQ(occupantOf(6, 12), c.alive ? demon.get() : nullptr) << c.health;
        // The demon is freed at the end of this pass, so a survivor's raw pointer must be wiped
        // first.
        f.world->occupant.assign(kCellCount, nullptr);
    }
}

} // namespace
