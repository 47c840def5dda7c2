// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/hero.h"
#include "support/world_fixture.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

namespace {

using namespace Torv;

// Checks the hero's starting state, the choice of pose from a direction, and the drawing that ties
// them together: draw picks the pose for the current direction, stores it in the hero and moves
// that pose's sprite to its place on screen. The sprites point into the fixture's texture store,
// so the fixture is declared before the hero and outlives it.
TEST(Hero, ConstructionGivesSixEmptyCountersFourPosesAndUnsmoothedMarkers) {
    Torv::Test::WorldFixture f;
    Hero hero(0.75f, f.textures);
    EXPECT_EQ(hero.health, 0.75f);
    EXPECT_EQ(hero.counters, std::vector<std::int32_t>(Counter::kCount, 0));
    EXPECT_EQ(hero.direction, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(hero.facing, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(hero.pose, 0);
    EXPECT_EQ(hero.markerPhase, 0.f);
    EXPECT_EQ(hero.lightPos, sf::Vector2f(160.f, 200.f));
    // The order matters: a pose number is an index into this list, so pose 1 must be texture 131.
    const std::vector<ResourceId> poseIds = {117, 131, 132, 133};
    ASSERT_EQ(hero.poses.size(), poseIds.size());
    for (std::size_t i = 0; i < poseIds.size(); ++i) {
        EXPECT_EQ(hero.poses[i].getTexture(), &f.textures.textures.at(poseIds[i])) << "pose " << i;
        EXPECT_EQ(hero.poses[i].getColor(), sf::Color::White);
        EXPECT_EQ(hero.poses[i].getOrigin(), sf::Vector2f(0.f, 0.f));
    }
    EXPECT_EQ(hero.validMarker.getTexture(), &f.textures.textures.at(138));
    EXPECT_EQ(hero.invalidMarker.getTexture(), &f.textures.textures.at(151));
    // Without smoothing, SFML samples the nearest texel, so the markers keep hard pixel edges.
    EXPECT_FALSE(hero.validMarker.getTexture()->isSmooth());
    EXPECT_FALSE(hero.invalidMarker.getTexture()->isSmooth());
}

TEST(Hero, PoseFollowsAStraightDirectionAndIsTheFrontOtherwise) {
    struct Case {
        sf::Vector2f direction;
        int pose;
    };
    // Only the four straight directions have a pose of their own, with straight down sharing pose
    // 0 with standing still. A diagonal falls back to 0 too, even when it points up.
    const std::vector<Case> cases = {
        {{0.f, 0.f}, 0}, {{-1.f, 0.f}, 2}, {{1.f, 0.f}, 3},  {{0.f, 1.f}, 0},   {{0.f, -1.f}, 1},
        {{1.f, 1.f}, 0}, {{-1.f, 1.f}, 0}, {{1.f, -1.f}, 0}, {{-1.f, -1.f}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hero::poseFor(c.direction), c.pose) << c.direction.x << ", " << c.direction.y;
}

TEST(Hero, DrawRecordsThePoseAndPlacesItAt144And96MinusLevel) {
    Torv::Test::WorldFixture f;
    Hero hero(1.f, f.textures);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(320, 200));
    struct Case {
        sf::Vector2f direction;
        int level;
        int pose;
    };
    // None of the cases expects pose 0, the starting value, so a draw that failed to record the
    // pose would show. A higher level moves the sprite up: level 40 puts its top at 56, level 0 at
    // 96.
    for (const Case& c : std::vector<Case>{{{-1.f, 0.f}, 16, 2}, {{0.f, -1.f}, 40, 1}, {{1.f, 0.f}, 0, 3}}) {
        hero.direction = c.direction;
        hero.draw(target, c.level);
        EXPECT_EQ(hero.pose, c.pose);
        EXPECT_EQ(hero.poses[static_cast<std::size_t>(c.pose)].getPosition(),
                  sf::Vector2f(144.f, static_cast<float>(96 - c.level)));
    }
}

} // namespace
