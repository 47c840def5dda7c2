// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy_mgr.h"

#include "assets/resource_ids.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::WorldFixture;

// Checks the demon manager through its public state, without drawing: the starting demons, the
// spawn clock, hits on the hero, removal of the dead and the life of a hit effect. The tests feed
// made-up times to update, which moves the demons, spawns and hits against those times, and then
// read back the manager, the hero and the world. Times within a test are absolute and must not run
// backwards, since the spawn and hit clocks remember the last one.
sf::Time ms(double milliseconds) {
    // Rounded to the nearest microsecond, since a product such as 1300.001 * 1000 may fall just
    // below the whole number and a plain cast would lose the microsecond the limit tests depend
    // on.
    return sf::microseconds(static_cast<sf::Int64>(std::llround(milliseconds * 1000)));
}

// A flat world with the hero in cell (10, 10), whose corner is the point (160, 80).
class EnemyMgrTest : public ::testing::Test {
protected:
    EnemyMgrTest() : mgr(f.textures, f.sounds, random) {
        f.flatten();
        world().heroCell = {10, 10};
    }
    World& world() { return *f.world; }
    Hero& hero() { return *f.hero; }
    void update(sf::Time elapsed) { mgr.update(elapsed, hero(), world()); }

    // Replaces the starting six with demons of our own at the given places.
    std::vector<std::shared_ptr<Enemy>> onlyDemonsAt(const std::vector<sf::Vector3f>& places) {
        mgr.demons.clear();
        // The returned pointers share ownership, so a test can still read a demon after the
        // manager has dropped it.
        std::vector<std::shared_ptr<Enemy>> made;
        for (const sf::Vector3f& place : places) {
            auto demon = std::make_shared<Enemy>(f.textures, DemonKind::kOctopus);
            demon->position = place;
            mgr.demons[demon->id] = demon;
            made.push_back(demon);
        }
        return made;
    }
    // Only looks for an entry in the fake sounds, so it can't tell one hit from several.
    bool hitSoundPlayed() const { return f.sounds.sounds.count(Res::kHitSound) > 0; }

    // Declared in this order because members are built in it: the manager's constructor takes the
    // fixture's textures and sounds and the generator.
    WorldFixture f;
    Random random;
    EnemyMgr mgr;
};

TEST_F(EnemyMgrTest, StartsWithSixDemonsInRowTwentyEight) {
    struct Expected {
        int kind;
        sf::Vector3f position;
    };
    const std::vector<Expected> expected = {
        {0, {428.f, 16.f, 228.f}}, {0, {460.f, 16.f, 228.f}}, {1, {228.f, 64.f, 228.f}},
        {1, {260.f, 64.f, 228.f}}, {2, {328.f, 64.f, 228.f}}, {2, {360.f, 64.f, 228.f}},
    };
    ASSERT_EQ(mgr.demons.size(), 6u);
    std::size_t i = 0;
    std::int32_t previous = 0;
    for (const auto& [id, demon] : mgr.demons) {
        EXPECT_EQ(id, demon->id);
        EXPECT_GT(id, previous) << "built in the stated order";
        previous = id;
        EXPECT_EQ(demon->kind, expected[i].kind) << "demon " << i;
        EXPECT_EQ(demon->position, expected[i].position) << "demon " << i;
        EXPECT_TRUE(demon->needsPlacing);
        ++i;
    }
    EXPECT_TRUE(mgr.firstUpdate);
    EXPECT_EQ(mgr.lastSpawn, sf::Time::Zero);
    EXPECT_EQ(mgr.lastHit, sf::Time::Zero);
    // A default-built generator starts from the same state, so equality means nothing was drawn.
    EXPECT_EQ(random.state, Random().state) << "the starting six draw no random numbers";
}

TEST_F(EnemyMgrTest, TheFirstUpdateOnlyStartsTheSpawnClock) {
    update(ms(5000));
    EXPECT_FALSE(mgr.firstUpdate);
    EXPECT_EQ(mgr.lastSpawn, ms(5000));
    EXPECT_EQ(mgr.demons.size(), 6u) << "however late the first update comes";
    EXPECT_EQ(random.state, Random().state);
}

TEST_F(EnemyMgrTest, OneSpawnComesInTheFirstFrameMoreThanASecondLater) {
    struct Step {
        double at;
        std::size_t demons;
    };
    // The wait must exceed 1000 ms, to the microsecond. The update at 300 starts the clock, so
    // 1300 is too early and 1300.001 spawns; that restarts the clock, so 2300.001 is again too
    // early. The long gap before 9000 still brings one demon, not one per second missed.
    const std::vector<Step> steps = {
        {300, 6}, {1000, 6}, {1300, 6}, {1300.001, 7}, {1400, 7}, {2300.001, 7}, {2300.002, 8}, {9000, 9},
    };
    for (const Step& step : steps) {
        update(ms(step.at));
        EXPECT_EQ(mgr.demons.size(), step.demons) << "at " << step.at << " ms";
    }
}

TEST_F(EnemyMgrTest, SpawnsNearTheHeroFromThreeDrawsClampedToTheGrid) {
    // Many spawns around each place, so both the scatter and the clamps are exercised.
    for (const sf::Vector2i cell : {sf::Vector2i(10, 10), sf::Vector2i(0, 0), sf::Vector2i(255, 255)}) {
        world().heroCell = cell;
        mgr.demons.clear();
        // Restarts the spawn clock at zero for each place; without it the clock would still hold
        // the last place's time, about 40 seconds.
        mgr.firstUpdate = true;
        update(ms(0));
        for (int spawn = 1; spawn <= 40; ++spawn) {
            // A copy, so predicting the draws leaves the manager's generator untouched. The order
            // matters: kind, then z, then x.
            Random expected = random;
            const int kind = expected.rand() % 3;
            const float dz = static_cast<float>(expected.rand() * 512.0 / 32767.0 - 256.0);
            const float dx = static_cast<float>(expected.rand() * 512.0 / 32767.0 - 256.0);
            const float x = std::min(std::max(16.f * cell.x + dx, 0.f), 4080.f);
            const float z = std::min(std::max(8.f * cell.y + dz, 0.f), 4080.f);

            // Ids come from a shared counter, so the next one must be read before the update that
            // uses it.
            const std::int32_t nextId = Enemy::nextId;
            update(ms(1001.0 * spawn));
            ASSERT_EQ(mgr.demons.count(nextId), 1u);
            const Enemy& demon = *mgr.demons.at(nextId);
            EXPECT_EQ(demon.kind, kind);
            EXPECT_EQ(demon.position.y, 16.f);
            // The demon has already taken its first step towards the hero's corner.
            const float stepX = 16.f * cell.x > x ? 0.1f : -0.1f;
            // A tie counts as minus: near row 0 a z clamped to 0 equals the hero's and still steps
            // to -0.1.
            const float stepZ = 8.f * cell.y > z ? 0.1f : -0.1f;
            // The tolerance covers float rounding, as neighbouring floats near 4080 are about
            // 0.00024 apart.
            EXPECT_NEAR(demon.position.x, x + stepX, 1e-3) << "spawn " << spawn << " near " << cell.x;
            EXPECT_NEAR(demon.position.z, z + stepZ, 1e-3) << "spawn " << spawn << " near " << cell.x;
            EXPECT_EQ(random.state, expected.state) << "three draws per spawn";
        }
    }
}

TEST_F(EnemyMgrTest, ASpawnedDemonIsRegisteredInTheWorldInItsFirstFrame) {
    update(ms(0));
    const std::int32_t id = Enemy::nextId;
    update(ms(1100));
    ASSERT_EQ(mgr.demons.count(id), 1u);
    const Enemy& demon = *mgr.demons.at(id);
    EXPECT_FALSE(demon.needsPlacing);
    // Cells are 16 units wide and 8 deep, and the position is read after the step, as the world is
    // expected to hold the demon where it now stands.
    const int column = static_cast<int>(demon.position.x / 16.f);
    const int row = static_cast<int>(demon.position.z / 8.f);
    EXPECT_EQ(world().occupant[World::indexOf(column, row)], &demon);
}

TEST_F(EnemyMgrTest, NoHitInTheFirstHalfSecond) {
    onlyDemonsAt({{160.f, 16.f, 80.f}});
    struct Step {
        double at;
        float health;
    };
    // Whole milliseconds count: 500.999 ms is still 500.
    for (const Step& step : std::vector<Step>{{0, 1.f}, {250, 1.f}, {500, 1.f}, {500.999, 1.f}, {501, 0.9f}}) {
        update(ms(step.at));
        EXPECT_FLOAT_EQ(hero().health, step.health) << "at " << step.at << " ms";
    }
    // The clock takes the time of the frame that hit, not the moment the half second ran out.
    EXPECT_EQ(mgr.lastHit, ms(501));
    EXPECT_TRUE(hitSoundPlayed());
}

TEST_F(EnemyMgrTest, AHitReachesExactlySixteenUnitsAndNoFurther) {
    struct Case {
        std::string name;
        sf::Vector3f start; // one step of 0.1 from where the distance is measured
        bool hits;
    };
    // Starts allow for the step taken before measuring: 143.9 becomes 144, which is 16 from 160,
    // and 80.1 becomes 80. The diagonal ends 12 away on both axes, about 16.97 in all, so the
    // reach is a circle and not a square.
    const std::vector<Case> cases = {
        {"16 to the left", {143.9f, 16.f, 80.1f}, true},
        {"16.1 to the left", {143.8f, 16.f, 80.1f}, false},
        {"16 above", {159.9f, 16.f, 63.9f}, true},
        {"on the corner", {160.f, 16.f, 80.f}, true},
        {"diagonal 12 and 12", {147.9f, 16.f, 67.9f}, false},
    };
    for (const Case& c : cases) {
        hero().health = 1.f;
        // Makes a hit due again. Every case then uses the same 2000 ms, so the spawn clock started
        // by the first case never brings in an extra demon.
        mgr.lastHit = sf::Time::Zero;
        auto demons = onlyDemonsAt({c.start});
        update(ms(2000));
        const float dx = 160.f - demons[0]->position.x;
        const float dz = 80.f - demons[0]->position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        // Matches names that start with "16 " including the space, which leaves out "16.1". Float
        // rounding could otherwise put the distance beside the limit and the case would prove
        // nothing.
        if (c.name.rfind("16 ", 0) == 0) {
            ASSERT_EQ(distance, 16.f) << c.name << ": the case must measure exactly 16";
        }
        EXPECT_EQ(hero().health < 1.f, c.hits) << c.name << " at distance " << distance;
    }
}

TEST_F(EnemyMgrTest, AllDemonsTogetherHitOncePerHalfSecond) {
    onlyDemonsAt({{160.f, 16.f, 80.f}, {160.f, 64.f, 80.f}, {155.f, 16.f, 78.f}});
    std::vector<int> hitFrames;
    float health = hero().health;
    for (int frame = 1; frame <= 150; ++frame) {
        update(sf::microseconds(frame * 1000000LL / 60));
        if (hero().health < health) {
            hitFrames.push_back(frame);
            EXPECT_NEAR(health - hero().health, 0.1f, 1e-6);
            health = hero().health;
        }
    }
    // Frame 30 falls on exactly 500 ms, which is not enough, so frame 31 hits at 516 ms. The next
    // wait starts there and again takes 31 frames; a fifth hit would come in frame 155, past the
    // end.
    EXPECT_EQ(hitFrames, (std::vector<int>{31, 62, 93, 124}));
}

TEST_F(EnemyMgrTest, AKilledDemonGoesInTheNextUpdateAfterItsLastStep) {
    auto demons = onlyDemonsAt({{400.f, 16.f, 200.f}, {500.f, 16.f, 200.f}});
    update(ms(10));
    const sf::Vector3f before = demons[0]->position;
    // Taken from the position after the step: 400 and 200 have become 399.9 and 199.9, so the
    // demon is in column 24, row 24, not 25 and 25.
    const int cell = World::indexOf(static_cast<int>(before.x / 16.f), static_cast<int>(before.z / 8.f));
    ASSERT_EQ(world().occupant[cell], demons[0].get());

    demons[0]->health = 0.f; // what the world's drawing does to a demon in its element
    EXPECT_EQ(mgr.demons.size(), 2u) << "still there for the rest of the frame";
    update(ms(20));
    EXPECT_EQ(mgr.demons.count(demons[0]->id), 0u);
    EXPECT_EQ(mgr.demons.count(demons[1]->id), 1u);
    EXPECT_NE(demons[0]->position, before) << "it took its final step";
    EXPECT_EQ(demons[0].use_count(), 1) << "the manager let go of it";
    // The whole world is searched because the last step may have changed the demon's cell, and the
    // world keeps plain pointers that would dangle once the demon is freed.
    for (Enemy* occupant : world().occupant) {
        ASSERT_NE(occupant, demons[0].get()) << "a removed demon is left in the world";
    }
}

TEST_F(EnemyMgrTest, AHitLeavesAShrinkingSwirlForSixteenUpdates) {
    onlyDemonsAt({{160.f, 64.f, 80.f}});
    const std::int32_t firstId = Explosion::nextId;
    update(ms(600));
    ASSERT_EQ(mgr.explosions.size(), 1u);
    const Explosion& effect = *mgr.explosions.begin()->second;
    EXPECT_EQ(effect.id, firstId);
    EXPECT_EQ(Explosion::nextId, firstId + 1);
    // The demon steps 0.1 before it hits, so the swirl starts slightly off 160.
    EXPECT_NEAR(effect.position.x, 160.f, 0.2f);
    EXPECT_EQ(effect.position.y, 64.f) << "the demon's x and y";
    EXPECT_EQ(effect.sprite.getTexture(), &f.textures.textures.at(Res::kHitEffect));
    EXPECT_EQ(effect.sprite.getOrigin(), sf::Vector2f(12.f, 12.f));
    EXPECT_EQ(effect.sprite.getPosition(), effect.position);
    EXPECT_NEAR(effect.sprite.getScale().x, std::cos(0.1f), 1e-6) << "aged once in the frame of the hit";

    mgr.demons.clear();
    // The hit's own update was the first. The scale is still about 0.07 after 15, and the cosine
    // first turns negative at 16, when the effect must be gone.
    for (int update_ = 2; update_ <= 15; ++update_) {
        update(ms(600 + update_));
        ASSERT_EQ(mgr.explosions.size(), 1u) << "after " << update_ << " updates";
    }
    update(ms(700));
    EXPECT_TRUE(mgr.explosions.empty()) << "gone after 16 updates";
}

} // namespace
