// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::CellSetup;
using Torv::Test::WorldFixture;

// Puts single cells under a test world and checks two ways of changing state. Touch lets a cell
// act on the hero, altering health, counters, the won flag or the cell's own kind and look.
// Transmute overwrites the cell that targetCell names, so the target must be set before the call.
// Most tests work on the cell at (kX, kY), and most begin from a flattened world, where the cell
// under test is then placed by hand.
constexpr int kX = 40;
constexpr int kY = 41;

// One touch and its expected outcome. The defaults describe a hero with full health whom nothing
// affects, on a cell that ends as plain ground, so a case sets only what departs from that.
struct TouchCase {
    std::string name;
    CellSetup cell;
    // Where the hero touches. The cell itself is always placed at (kX, kY), so the two differ only
    // in the cases outside the grid.
    int column = kX;
    int row = kY;
    // The sixth entry is the number of keys still missing, which counts down: 3 keeps the exit
    // shut and taking a key makes it 2. The vector may be shorter, for a hero who lacks the later
    // counters.
    std::vector<std::int32_t> counters = {0, 0, 0, 0, 0, 3};
    float health = 1.f;
    std::vector<std::int32_t> expectedCounters = {0, 0, 0, 0, 0, 3};
    int expectedKind = Ground;
    int expectedLook = Look::kGround;
    bool pickupSound = false;
    bool won = false;
};

TouchCase named(std::string name) {
    TouchCase c;
    c.name = std::move(name);
    return c;
}

std::vector<TouchCase> touchCases() {
    const std::vector<std::int32_t> none = {0, 0, 0, 0, 0, 3};
    std::vector<TouchCase> cases;
    auto add = [&](TouchCase c) { cases.push_back(std::move(c)); };
    {
        TouchCase c = named("fire hurts");
        c.cell = {Fire, Look::kFire + 1, 12};
        c.health = 1.f - 0.01f;
        c.expectedKind = Fire;
        c.expectedLook = Look::kFire + 1;
        add(c);
    }
    {
        TouchCase c = named("water hurts");
        c.cell = {Water, Look::kWater + 1, 3};
        c.health = 1.f - 0.01f;
        c.expectedKind = Water;
        c.expectedLook = Look::kWater + 1;
        add(c);
    }
    {
        TouchCase c = named("healing look heals");
        c.cell = {Ground, Look::kHealing, 28};
        c.health = 1.f + 0.01f;
        c.expectedLook = Look::kHealing;
        add(c);
    }
    {
        TouchCase c = named("stone does nothing");
        c.cell = {Ground, Look::kStone, 64};
        c.expectedLook = Look::kStone;
        add(c);
    }
    // Potion looks and charge counters run in the same order, so look kFirePotion + k must raise
    // counter kFireCharges + k. Reordering one set of constants without the other breaks these
    // cases. The kind stays Potion afterwards; only the look turns to ground.
    for (int k = 0; k < 4; ++k) {
        TouchCase c = named("potion look " + std::to_string(Look::kFirePotion + k));
        c.cell = {Potion, Look::kFirePotion + k, 33};
        c.expectedCounters = none;
        c.expectedCounters[static_cast<std::size_t>(Counter::kFireCharges + k)] += 1;
        c.expectedKind = Potion;
        c.pickupSound = true;
        add(c);
    }
    {
        // The look, not the kind, tells that a potion is gone: a Potion cell that already looks
        // like ground adds no charge and plays no sound.
        TouchCase c = named("taken potion gives nothing more");
        c.cell = {Potion, Look::kGround, 33};
        c.expectedKind = Potion;
        add(c);
    }
    {
        // With four counters there is no slot for this potion. The vector must not grow or be
        // written past its end, yet the potion still vanishes and sounds.
        TouchCase c = named("potion for a counter the hero lacks still goes");
        c.cell = {Potion, Look::kMagentaPotion, 33};
        c.counters = {0, 0, 0, 0};
        c.expectedCounters = {0, 0, 0, 0};
        c.expectedKind = Potion;
        c.pickupSound = true;
        add(c);
    }
    {
        // Unlike a potion, a taken key changes kind as well: the cell becomes Ground with the
        // ground look, and the missing count falls from 3 to 2.
        TouchCase c = named("key is taken");
        c.cell = {Key, Look::kKey, 34};
        c.expectedCounters = {0, 0, 0, 0, 0, 2};
        c.pickupSound = true;
        add(c);
    }
    {
        TouchCase c = named("exit with keys missing stays shut");
        c.cell = {Exit, Look::kExit, 32};
        c.expectedKind = Exit;
        c.expectedLook = Look::kExit;
        add(c);
    }
    // The exit opens at zero or below, not at exactly zero, so a count that has gone negative must
    // still win.
    for (int missing : {0, -1}) {
        TouchCase c = named("exit with " + std::to_string(missing) + " keys missing wins");
        c.cell = {Exit, Look::kExit, 32};
        c.counters = {0, 0, 0, 0, 0, missing};
        c.expectedCounters = c.counters;
        c.expectedKind = Exit;
        c.expectedLook = Look::kExit;
        c.won = true;
        add(c);
    }
    {
        // Three counters leave no entry for missing keys, and the exit takes that as none missing.
        TouchCase c = named("exit wins for a hero without a keys counter");
        c.cell = {Exit, Look::kExit, 32};
        c.counters = {0, 0, 0};
        c.expectedCounters = c.counters;
        c.expectedKind = Exit;
        c.expectedLook = Look::kExit;
        c.won = true;
        add(c);
    }
    // One step past each of the four edges. The last valid index is kWorldSize - 1, so kWorldSize
    // itself is already outside.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{-1, kY}, {kWorldSize, kY}, {kX, -1}, {kX, kWorldSize}}) {
        TouchCase c = named("outside (" + std::to_string(x) + ", " + std::to_string(y) + ") does nothing");
        c.cell = {Fire, Look::kFire, 12}; // the inside cell is fire; an outside touch must not reach it
        c.column = x;
        c.row = y;
        c.expectedKind = Fire;
        c.expectedLook = Look::kFire;
        add(c);
    }
    return cases;
}

TEST(CellEffects, TouchAppliesTheCellToTheHero) {
    for (const TouchCase& c : touchCases()) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since health, sounds and the won flag would otherwise carry
        // over from the case before.
        WorldFixture f;
        f.flatten();
        f.setCell(kX, kY, c.cell);
        f.hero->counters = c.counters;
        f.world->touch(c.column, c.row);
        EXPECT_FLOAT_EQ(f.hero->health, c.health);
        EXPECT_EQ(f.hero->counters, c.expectedCounters);
        // The cell is read back at (kX, kY), even when the touch went elsewhere.
        EXPECT_EQ(f.world->kind[World::indexOf(kX, kY)], c.expectedKind);
        EXPECT_EQ(f.world->spriteIndex[World::indexOf(kX, kY)], c.expectedLook);
        EXPECT_EQ(f.world->height[World::indexOf(kX, kY)], c.cell.height) << "touch never changes heights";
        EXPECT_EQ(f.sounds.sounds.count(Res::kPickupSound), c.pickupSound ? 1u : 0u);
        EXPECT_EQ(f.world->won, c.won);
    }
}

// The first touch turns the potion's look to ground, and that is what makes the second find
// nothing. No frame has to pass between them for this to hold.
TEST(CellEffects, PotionTouchedTwiceInOneFrameCountsOnce) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Potion, Look::kFirePotion, 33, 0xff0000ffu});
    f.world->touch(kX, kY);
    f.world->touch(kX, kY);
    EXPECT_EQ(f.hero->counters[Counter::kFireCharges], 1);
}

TEST(CellEffects, FireHurtsOnEveryTouchWithoutCooldownAndHealingHasNoCap) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Fire, Look::kFire, 12});
    f.setCell(kX + 1, kY, {Ground, Look::kHealing, 28});
    float expected = 1.f;
    // The expected value goes through the same single-precision steps as the hero's health, one
    // per touch, so the exact comparison below holds. Computing 1 - 3 * 0.01 at once could round
    // differently.
    for (int i = 0; i < 3; ++i) {
        f.world->touch(kX, kY);
        expected -= 0.01f;
    }
    EXPECT_EQ(f.hero->health, expected);
    // Three burns bring health to about 0.97 and ten healings to about 1.07, which passes the
    // starting value of 1.
    for (int i = 0; i < 10; ++i) {
        f.world->touch(kX + 1, kY);
        expected += 0.01f;
    }
    EXPECT_EQ(f.hero->health, expected);
    EXPECT_GT(f.hero->health, 1.f);
}

// A refused exit keeps its kind and look, so the same cell can be touched again. The count goes
// from 1 to 0 with the key, and the next touch wins.
TEST(CellEffects, ExitTouchedWithKeysMissingOpensOnceTheLastKeyIsTaken) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Exit, Look::kExit, 32});
    f.setCell(kX + 2, kY, {Key, Look::kKey, 34});
    f.hero->counters[Counter::kKeysMissing] = 1;
    f.world->touch(kX, kY);
    EXPECT_FALSE(f.world->won);
    f.world->touch(kX + 2, kY);
    f.world->touch(kX, kY);
    EXPECT_TRUE(f.world->won);
}

// The cell before the spell, and the kind and look passed to transmute, which are also what the
// cell must hold afterwards.
struct TransmuteCase {
    std::string name;
    sf::Vector2i target;
    CellSetup before;
    int kind;
    int look;
};

TEST(CellEffects, TransmuteRewritesTheTargetAndKeepsItsTint) {
    const std::vector<TransmuteCase> cases = {
        {"water to fire", {kX, kY}, {Water, Look::kWater + 1, 5, Generation::kGrey}, Fire, Look::kFire},
        {"fire to water", {kX, kY}, {Fire, Look::kFire + 2, 12, 0xffffffffu}, Water, Look::kWater},
        {"wall to stone", {0, kY}, {Ground, Look::kStone, 64, 0xff00ffffu}, Ground, Look::kStone},
        {"key destroyed", {kX, kY}, {Key, Look::kKey, 34, 0xffffffffu}, Fire, Look::kFire},
        {"exit destroyed",
         {kWorldSize - 1, kWorldSize - 1},
         {Exit, Look::kExit, 32, 0xffffffffu},
         Ground,
         Look::kStone},
    };
    for (const TransmuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorldFixture f;
        f.flatten();
        f.setCell(c.target.x, c.target.y, c.before);
        // Transmute takes no coordinates and reads this field instead.
        f.world->targetCell = c.target;
        f.world->transmute(c.kind, c.look);
        const int i = World::indexOf(c.target.x, c.target.y);
        EXPECT_EQ(f.world->kind[i], c.kind);
        EXPECT_EQ(f.world->spriteIndex[i], c.look);
        // The new height is 16 whatever stood there: the cases start from 5, 12, 64, 34 and 32.
        EXPECT_EQ(f.world->height[i], 16);
        EXPECT_EQ(f.world->tint[i], c.before.tint);
    }
}

TEST(CellEffects, TransmuteOutsideTheGridChangesNothing) {
    WorldFixture f;
    for (const sf::Vector2i target :
         {sf::Vector2i(-1, 5), sf::Vector2i(kWorldSize, 5), sf::Vector2i(5, -1), sf::Vector2i(5, kWorldSize)}) {
        // The whole grid is noted before the call, because an unchecked index for a target such as
        // (-1, 5) could still fall inside the arrays and rewrite some other cell.
        const auto height = f.world->height;
        const auto kind = f.world->kind;
        const auto look = f.world->spriteIndex;
        const auto tint = f.world->tint;
        f.world->targetCell = target;
        f.world->transmute(Water, Look::kWater);
        EXPECT_TRUE(height == f.world->height);
        EXPECT_EQ(kind, f.world->kind);
        EXPECT_EQ(look, f.world->spriteIndex);
        EXPECT_EQ(tint, f.world->tint);
    }
}

// Two spells in a row on one target. The first already brings the height from 40 to 16, the second
// keeps it there, and the tint set at the start outlives both.
TEST(CellEffects, WaterThenStoneLeavesABridgeAtLevelGround) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Ground, Look::kGround, 40, 0x123456ffu});
    f.world->targetCell = {kX, kY};
    f.world->transmute(Water, Look::kWater);
    f.world->transmute(Ground, Look::kStone);
    const int i = World::indexOf(kX, kY);
    EXPECT_EQ(f.world->kind[i], Ground);
    EXPECT_EQ(f.world->spriteIndex[i], Look::kStone);
    EXPECT_EQ(f.world->height[i], 16);
    EXPECT_EQ(f.world->tint[i], 0x123456ffu);
}

} // namespace
