// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_assets.h"
#include "support/world_fixture.h"
#include "world/world_generation.h"

#include <gtest/gtest.h>

namespace {

using namespace Torv;
using Torv::Test::WorldFixture;

// These values have to hold after the constructor has already generated the map, so generation
// must leave them alone.
TEST(World, NewWorldStartsWithTheStatedScalarsWhateverWasGenerated) {
    WorldFixture f;
    const World& w = *f.world;
    EXPECT_EQ(w.scroll, sf::Vector2i(0, 48));
    EXPECT_EQ(w.prevScroll, sf::Vector2i(0, 0));
    EXPECT_EQ(w.heroLevel, 16);
    EXPECT_EQ(w.targetCell, sf::Vector2i(0, 0));
    EXPECT_EQ(w.heroCell, sf::Vector2i(0, 0));
    EXPECT_EQ(w.wavePhase, 0.f);
    EXPECT_EQ(w.frameCount, 0);
    EXPECT_FALSE(w.won);
    EXPECT_EQ(w.sprites.size(), static_cast<std::size_t>(Look::kCount));
    // The assertions inside the loop are fatal, so a broken grid stops at its first bad cell
    // instead of reporting each one.
    for (int i = 0; i < kCellCount; ++i) {
        ASSERT_EQ(w.occupant[i], nullptr);
        ASSERT_EQ(w.occupantOffset[i], std::make_pair(0.f, 0.f));
    }
}

TEST(World, ConstructorRunsTheGenerationOnItsOwnSequence) {
    WorldFixture f;
    // A default-constructed Random has to start in the state the fixture's own one had before its
    // world was built, or the layers below would differ.
    Random fresh;
    CellLayers expected;
    generateWorld(expected.view(), fresh);
    EXPECT_TRUE(std::equal(expected.height.begin(), expected.height.end(), f.world->height.begin()));
    EXPECT_EQ(expected.tint, f.world->tint);
    EXPECT_EQ(expected.kind, f.world->kind);
    EXPECT_EQ(expected.spriteIndex, f.world->spriteIndex);
    // Equal end states show that the constructor left the sequence just where one generateWorld
    // call leaves it; an extra draw would change the worlds that follow.
    EXPECT_EQ(fresh.state, f.random.state);
}

TEST(World, LookTableUsesTheStatedImagesUnsmoothed) {
    WorldFixture f;
    // The position in the list is the look's number: looks 13 to 16 all share image 148.
    const std::vector<ResourceId> ids = {127, 128, 129, 130, 134, 135, 136, 137, 139, 140,
                                         141, 142, 147, 148, 148, 148, 148, 149, 164};
    for (std::size_t look = 0; look < ids.size(); ++look) {
        const sf::Texture* texture = f.world->sprites[look].getTexture();
        ASSERT_NE(texture, nullptr) << "look " << look;
        // Comparing addresses demands the very texture held by the fixture, not a copy with the
        // same pixels.
        EXPECT_EQ(texture, &f.textures.textures.at(ids[look])) << "look " << look;
        EXPECT_FALSE(texture->isSmooth()) << "look " << look;
        EXPECT_EQ(f.world->sprites[look].getOrigin(), sf::Vector2f(0.f, 0.f));
    }
}

TEST(World, GuardedReadsOutsideTheGridGiveTheDefaults) {
    WorldFixture f;
    // A tint with all bits set can't be mistaken for the default of 0 that reads outside the grid
    // must give.
    f.flatten(0xffffffffu);
    // Each axis needs its own check: with row-by-row storage, {kWorldSize, 0} would otherwise land
    // on cell (0, 1).
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{-1, 0}, {kWorldSize, 0}, {0, -1}, {0, kWorldSize}, {-5, 300}}) {
        EXPECT_EQ(f.world->heightAt(x, y), 0);
        EXPECT_EQ(f.world->kindAt(x, y), Ground);
        EXPECT_EQ(f.world->lookAt(x, y), Look::kGround);
        EXPECT_EQ(f.world->tintAt(x, y), 0u);
    }
    EXPECT_EQ(f.world->heightAt(kWorldSize - 1, kWorldSize - 1), 16);
    EXPECT_EQ(f.world->tintAt(0, 0), 0xffffffffu);
}

TEST(World, SetHeroSetsKeysMissingToTheKeysTheWorldHolds) {
    WorldFixture f;
    f.flatten();
    // Flattening first clears the generated keys, so just these three, set far apart, are counted.
    f.setCell(10, 10, {Key, Look::kKey, 34});
    f.setCell(200, 3, {Key, Look::kKey, 34});
    f.setCell(3, 200, {Key, Look::kKey, 34});
    auto hero = std::make_shared<Hero>(1.f, f.textures);
    f.world->setHero(hero);
    EXPECT_EQ(f.world->hero, hero);
    EXPECT_EQ(hero->counters[Counter::kKeysMissing], 3);
    EXPECT_EQ(hero->counters[Counter::kFireCharges], 0);
}

TEST(World, SetHeroLeavesAHeroWithFiveCountersAlone) {
    WorldFixture f;
    auto hero = std::make_shared<Hero>(1.f, f.textures);
    // Sevens differ from the nine keys of the fixture's world, so a recount would show.
    hero->counters = {7, 7, 7, 7, 7};
    f.world->setHero(hero);
    EXPECT_EQ(f.world->hero, hero);
    EXPECT_EQ(hero->counters, std::vector<std::int32_t>({7, 7, 7, 7, 7}));
}

TEST(World, GeneratedWorldGivesTheHeroItsRealKeyCount) {
    // The fixture's world is the first of a run: of its ten keys, nine are left after
    // the later steps of generation (pinned in world_generation_test.cpp).
    WorldFixture f;
    EXPECT_EQ(f.hero->counters[Counter::kKeysMissing], 9);

    // The same world with one key taken away and two laid: ten.
    int removed = 0;
    for (int i = 0; i < kCellCount && removed == 0; ++i) {
        if (f.world->kind[i] == Key) {
            // Only the kind changes and spriteIndex stays, yet the count must drop.
            f.world->kind[i] = Ground;
            ++removed;
        }
    }
    ASSERT_EQ(removed, 1);
    f.setCell(60, 60, {Key, Look::kKey, 34});
    f.setCell(61, 60, {Key, Look::kKey, 34});
    // A hero with five counters is left alone, so the recount needs a new one: 9 - 1 + 2 = 10.
    auto hero = std::make_shared<Hero>(1.f, f.textures);
    f.world->setHero(hero);
    EXPECT_EQ(hero->counters[Counter::kKeysMissing], 10);
}

} // namespace
