#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::CellSetup;
using Torv::Test::WorldFixture;

constexpr int kX = 40;
constexpr int kY = 41;

struct TouchCase {
    std::string name;
    CellSetup cell;
    int column = kX;
    int row = kY;
    std::vector<std::int32_t> counters = {0, 0, 0, 0, 0, 3};
    float health = 1.f;
    std::vector<std::int32_t> expectedCounters = {0, 0, 0, 0, 0, 3};
    int expectedKind = Ground;
    int expectedLook = 1;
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
        c.cell = {Fire, 5, 12};
        c.health = 1.f - 0.01f;
        c.expectedKind = Fire;
        c.expectedLook = 5;
        add(c);
    }
    {
        TouchCase c = named("water hurts");
        c.cell = {Water, 9, 3};
        c.health = 1.f - 0.01f;
        c.expectedKind = Water;
        c.expectedLook = 9;
        add(c);
    }
    {
        TouchCase c = named("healing look heals");
        c.cell = {Ground, 12, 28};
        c.health = 1.f + 0.01f;
        c.expectedLook = 12;
        add(c);
    }
    {
        TouchCase c = named("stone does nothing");
        c.cell = {Ground, 2, 64};
        c.expectedLook = 2;
        add(c);
    }
    for (int k = 0; k < 4; ++k) {
        TouchCase c = named("potion look " + std::to_string(13 + k));
        c.cell = {Potion, 13 + k, 33};
        c.expectedCounters = none;
        c.expectedCounters[static_cast<std::size_t>(k + 1)] += 1;
        c.expectedKind = Potion;
        c.pickupSound = true;
        add(c);
    }
    {
        TouchCase c = named("taken potion gives nothing more");
        c.cell = {Potion, 1, 33};
        c.expectedKind = Potion;
        add(c);
    }
    {
        TouchCase c = named("potion for a counter the hero lacks still goes");
        c.cell = {Potion, 16, 33};
        c.counters = {0, 0, 0, 0};
        c.expectedCounters = {0, 0, 0, 0};
        c.expectedKind = Potion;
        c.pickupSound = true;
        add(c);
    }
    {
        TouchCase c = named("key is taken");
        c.cell = {Key, 17, 34};
        c.expectedCounters = {0, 0, 0, 0, 0, 2};
        c.pickupSound = true;
        add(c);
    }
    {
        TouchCase c = named("exit with keys missing stays shut");
        c.cell = {Exit, 18, 32};
        c.expectedKind = Exit;
        c.expectedLook = 18;
        add(c);
    }
    for (int missing : {0, -1}) {
        TouchCase c = named("exit with " + std::to_string(missing) + " keys missing wins");
        c.cell = {Exit, 18, 32};
        c.counters = {0, 0, 0, 0, 0, missing};
        c.expectedCounters = c.counters;
        c.expectedKind = Exit;
        c.expectedLook = 18;
        c.won = true;
        add(c);
    }
    {
        TouchCase c = named("exit wins for a hero without a keys counter");
        c.cell = {Exit, 18, 32};
        c.counters = {0, 0, 0};
        c.expectedCounters = c.counters;
        c.expectedKind = Exit;
        c.expectedLook = 18;
        c.won = true;
        add(c);
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, kY}, {256, kY}, {kX, -1}, {kX, 256}}) {
        TouchCase c = named("outside (" + std::to_string(x) + ", " + std::to_string(y) + ") does nothing");
        c.cell = {Fire, 4, 12}; // the inside cell is fire; an outside touch must not reach it
        c.column = x;
        c.row = y;
        c.expectedKind = Fire;
        c.expectedLook = 4;
        add(c);
    }
    return cases;
}

TEST(CellEffects, TouchAppliesTheCellToTheHero) {
    for (const TouchCase& c : touchCases()) {
        SCOPED_TRACE(c.name);
        WorldFixture f;
        f.flatten();
        f.setCell(kX, kY, c.cell);
        f.hero->counters = c.counters;
        f.world->touch(c.column, c.row);
        EXPECT_FLOAT_EQ(f.hero->health, c.health);
        EXPECT_EQ(f.hero->counters, c.expectedCounters);
        EXPECT_EQ(f.world->kind[World::indexOf(kX, kY)], c.expectedKind);
        EXPECT_EQ(f.world->spriteIndex[World::indexOf(kX, kY)], c.expectedLook);
        EXPECT_EQ(f.world->height[World::indexOf(kX, kY)], c.cell.height) << "touch never changes heights";
        EXPECT_EQ(f.sounds.sounds.count(Res::kPickupSound), c.pickupSound ? 1u : 0u);
        EXPECT_EQ(f.world->won, c.won);
    }
}

TEST(CellEffects, PotionTouchedTwiceInOneFrameCountsOnce) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Potion, 13, 33, 0xff0000ffu});
    f.world->touch(kX, kY);
    f.world->touch(kX, kY);
    EXPECT_EQ(f.hero->counters[1], 1);
}

TEST(CellEffects, FireHurtsOnEveryTouchWithoutCooldownAndHealingHasNoCap) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Fire, 4, 12});
    f.setCell(kX + 1, kY, {Ground, 12, 28});
    float expected = 1.f;
    for (int i = 0; i < 3; ++i) {
        f.world->touch(kX, kY);
        expected -= 0.01f;
    }
    EXPECT_EQ(f.hero->health, expected);
    for (int i = 0; i < 10; ++i) {
        f.world->touch(kX + 1, kY);
        expected += 0.01f;
    }
    EXPECT_EQ(f.hero->health, expected);
    EXPECT_GT(f.hero->health, 1.f);
}

TEST(CellEffects, ExitTouchedWithKeysMissingOpensOnceTheLastKeyIsTaken) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Exit, 18, 32});
    f.setCell(kX + 2, kY, {Key, 17, 34});
    f.hero->counters[5] = 1;
    f.world->touch(kX, kY);
    EXPECT_FALSE(f.world->won);
    f.world->touch(kX + 2, kY);
    f.world->touch(kX, kY);
    EXPECT_TRUE(f.world->won);
}

struct TransmuteCase {
    std::string name;
    sf::Vector2i target;
    CellSetup before;
    int kind;
    int look;
};

TEST(CellEffects, TransmuteRewritesTheTargetAndKeepsItsTint) {
    const std::vector<TransmuteCase> cases = {
        {"water to fire", {kX, kY}, {Water, 9, 5, 0x7f7f7fffu}, Fire, 4},
        {"fire to water", {kX, kY}, {Fire, 6, 12, 0xffffffffu}, Water, 8},
        {"wall to stone", {0, kY}, {Ground, 2, 64, 0xff00ffffu}, Ground, 2},
        {"key destroyed", {kX, kY}, {Key, 17, 34, 0xffffffffu}, Fire, 4},
        {"exit destroyed", {255, 255}, {Exit, 18, 32, 0xffffffffu}, Ground, 2},
    };
    for (const TransmuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorldFixture f;
        f.flatten();
        f.setCell(c.target.x, c.target.y, c.before);
        f.world->targetCell = c.target;
        f.world->transmute(c.kind, c.look);
        const int i = World::indexOf(c.target.x, c.target.y);
        EXPECT_EQ(f.world->kind[i], c.kind);
        EXPECT_EQ(f.world->spriteIndex[i], c.look);
        EXPECT_EQ(f.world->height[i], 16);
        EXPECT_EQ(f.world->tint[i], c.before.tint);
    }
}

TEST(CellEffects, TransmuteOutsideTheGridChangesNothing) {
    WorldFixture f;
    for (const sf::Vector2i target :
         {sf::Vector2i(-1, 5), sf::Vector2i(256, 5), sf::Vector2i(5, -1), sf::Vector2i(5, 256)}) {
        const auto height = f.world->height;
        const auto kind = f.world->kind;
        const auto look = f.world->spriteIndex;
        const auto tint = f.world->tint;
        f.world->targetCell = target;
        f.world->transmute(Water, 8);
        EXPECT_TRUE(height == f.world->height);
        EXPECT_EQ(kind, f.world->kind);
        EXPECT_EQ(look, f.world->spriteIndex);
        EXPECT_EQ(tint, f.world->tint);
    }
}

TEST(CellEffects, WaterThenStoneLeavesABridgeAtLevelGround) {
    WorldFixture f;
    f.flatten();
    f.setCell(kX, kY, {Ground, 1, 40, 0x123456ffu});
    f.world->targetCell = {kX, kY};
    f.world->transmute(Water, 8);
    f.world->transmute(Ground, 2);
    const int i = World::indexOf(kX, kY);
    EXPECT_EQ(f.world->kind[i], Ground);
    EXPECT_EQ(f.world->spriteIndex[i], 2);
    EXPECT_EQ(f.world->height[i], 16);
    EXPECT_EQ(f.world->tint[i], 0x123456ffu);
}

} // namespace
