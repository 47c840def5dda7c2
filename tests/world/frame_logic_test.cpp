// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::WorldFixture;

// Checks the rules a world applies from frame to frame: what an element does to the demon standing
// in it, how water cells move, and which cells a spell may target. Each test writes cells and
// world fields such as occupant, wavePhase or heroLevel directly, then calls one rule and reads
// back its result. Worlds are shared by the cases within a test, so each case sets again the state
// it depends on.
TEST(FrameLogic, ElementHurtsOnlyTheDemonKindsItHarmsAndIsSpentOnADeath) {
    struct Case {
        const char* what;
        int demonKind;
        int element;
        int framesToDie; // 0: never
    };
    const std::vector<Case> cases = {
        {"fire burns kind 0", DemonKind::kOctopus, Fire, 10},
        {"fire spares kind 1", DemonKind::kBurningHead, Fire, 0},
        {"fire spares kind 2", DemonKind::kWinged, Fire, 0},
        {"water spares kind 0", DemonKind::kOctopus, Water, 0},
        {"water drowns kind 1", DemonKind::kBurningHead, Water, 10},
        {"water drowns kind 2 slowly", DemonKind::kWinged, Water, 101},
        {"ground spares kind 0", DemonKind::kOctopus, Ground, 0},
        {"exit spares kind 1", DemonKind::kBurningHead, Exit, 0},
    };
    WorldFixture f;
    f.flatten();
    const int i = World::indexOf(50, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Look 7 is not what a spent cell shows, so the checks below can tell an untouched element
        // from one turned to ground.
        f.setCell(50, 60, {c.element, 7, 12});
        Enemy demon(f.textures, c.demonKind);
        f.world->occupant[i] = &demon;
        int frames = 0;
        // The tally runs on through all the cases, so each one measures the rise from here.
        const int destroyed = f.world->tally.demonsDestroyed;
        // The limit of 200 ends the loop for demons that the element spares, and leaves room for
        // the slowest death, at 101 frames.
        while (demon.health > 0.f && frames < 200) {
            f.world->hurtOccupant(50, 60);
            ++frames;
        }
        // A demon dies once, however long the element goes on at it.
        f.setCell(50, 60, {c.element, 7, 12});
        f.world->hurtOccupant(50, 60);
        EXPECT_EQ(f.world->tally.demonsDestroyed - destroyed, c.framesToDie > 0 ? 1 : 0);
        if (c.framesToDie > 0) {
            // Subtracting 0.1 (or 0.01) in single precision reaches 0 on the 10th (101st) frame.
            EXPECT_EQ(frames, c.framesToDie);
            // The cell was given its element again before the extra blow, so this shows that a
            // blow on a dead demon still spends the element, although the tally does not rise.
            EXPECT_EQ(f.world->kind[i], Ground);
            EXPECT_EQ(f.world->spriteIndex[i], Look::kGround);
        } else {
            // Compared exactly: a spared demon loses nothing at all, even after 200 frames.
            EXPECT_EQ(demon.health, 1.f);
            EXPECT_EQ(f.world->kind[i], c.element);
            EXPECT_EQ(f.world->spriteIndex[i], 7);
        }
        // The demon is destroyed at the end of this pass while the world lives on, so the pointer
        // must not stay behind.
        f.world->occupant[i] = nullptr;
    }
}

// For a cell that is not water, animateCell just returns the stored height, here 40, and leaves
// the look alone. Outside the grid it returns 0.
TEST(FrameLogic, AnimationLeavesCellsOutsideTheGridAndOtherKindsAlone) {
    WorldFixture f;
    f.flatten();
    f.setCell(5, 5, {Ground, Look::kStone, 40});
    f.world->frameCount = 8;
    EXPECT_EQ(f.world->animateCell(5, 5), 40);
    EXPECT_EQ(f.world->spriteIndex[World::indexOf(5, 5)], Look::kStone);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 5}, {kWorldSize, 5}, {5, -1}, {5, kWorldSize}})
        EXPECT_EQ(f.world->animateCell(x, y), 0);
}

TEST(FrameLogic, WaterRollsBetween0And16) {
    WorldFixture f;
    f.flatten();
    for (int x = 0; x < kWorldSize; x += 7) {
        f.setCell(x, 9, {Water, Look::kWater, 8});
        // Steps of a half are exact in binary, and 0 to 6.5 covers slightly more than one full
        // turn of the cosine, about 6.28.
        for (float phase = 0.f; phase < 7.f; phase += 0.5f) {
            f.world->wavePhase = phase;
            const int h = f.world->animateCell(x, 9);
            ASSERT_GE(h, 0);
            ASSERT_LE(h, 16);
            // The height is both returned and stored, and the two must agree.
            ASSERT_EQ(f.world->height[World::indexOf(x, 9)], h);
        }
    }
}

// The wave of a water cell at (x, y): trunc(8 cos(cos x + phase + sin y) + 8). Heights
// worked out apart from the code, in Python's double precision
// (int(8*math.cos(math.cos(x)+p+math.sin(y))+8)); each lies at least 0.27 from the
// next whole number, so single precision gives the same.
TEST(FrameLogic, WaterHeightsFollowTheWave) {
    struct Case {
        int x, y;
        float phase;
        int height;
    };
    // The fraction is cut off, not rounded: (3, 9) at phase 0 gives about 14.70 and so 14, while
    // (0, 0) gives about 12.32 and so 12.
    const std::vector<Case> cases = {
        {0, 0, 0.f, 12},    {3, 9, 0.f, 14},    {3, 9, 1.5f, 12},  {100, 40, 0.5f, 3},
        {255, 255, 3.f, 7}, {17, 200, 2.f, 13}, {64, 1, 4.5f, 14}, {128, 128, 6.f, 15},
    };
    WorldFixture f;
    f.flatten();
    for (const Case& c : cases) {
        SCOPED_TRACE("(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") phase " + std::to_string(c.phase));
        // The cell starts at height 8, which no case expects, so a cell left unmoved fails.
        f.setCell(c.x, c.y, {Water, 8, 8});
        f.world->wavePhase = c.phase;
        EXPECT_EQ(f.world->animateCell(c.x, c.y), c.height);
        EXPECT_EQ(f.world->height[World::indexOf(c.x, c.y)], c.height);
    }
}

TEST(FrameLogic, TargetTakesASpellWhenWithin13OfTheHeroAndNotAnItemOrHealing) {
    struct Case {
        const char* what;
        int kind;
        int look;
        int height;
        int heroLevel;
        bool valid;
    };
    // The distance counts both ways and 13 is included: from level 16, heights 3 and 29 pass, 2
    // and 30 do not. Potions and keys are refused by kind, so even a potion that looks like ground
    // is no target, whereas healing is refused by its look, its kind being plain Ground.
    const std::vector<Case> cases = {
        {"level", Ground, Look::kGround, 16, 16, true},    {"13 above", Ground, Look::kStone, 29, 16, true},
        {"14 above", Ground, Look::kStone, 30, 16, false}, {"13 below", Ground, Look::kStone, 3, 16, true},
        {"14 below", Ground, Look::kStone, 2, 16, false},  {"potion", Potion, Look::kGround, 16, 16, false},
        {"key", Key, Look::kKey, 16, 16, false},           {"healing", Ground, Look::kHealing, 16, 16, false},
        {"exit", Exit, Look::kExit, 16, 16, true},         {"water", Water, Look::kWater, 8, 16, true},
    };
    WorldFixture f;
    f.flatten();
    for (const Case& c : cases) {
        f.setCell(70, 80, {c.kind, c.look, c.height});
        f.world->targetCell = {70, 80};
        f.world->heroLevel = c.heroLevel;
        EXPECT_EQ(f.world->targetIsValid(), c.valid) << c.what;
    }
    // Outside the grid a target reads as height 0 plain ground.
    f.world->targetCell = {-1, 80};
    // Height 0 is 13 below this level and 14 below the next, so distance alone decides here, not
    // the edge of the grid. A valid target outside still changes nothing when transmuted.
    f.world->heroLevel = 13;
    EXPECT_TRUE(f.world->targetIsValid());
    f.world->heroLevel = 14;
    EXPECT_FALSE(f.world->targetIsValid());
}

} // namespace
