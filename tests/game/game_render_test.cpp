// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One game driven frame by frame, the way the replay tool and the loop of games drive
// it, on the fake assets and a clock that advances 1/60 s a frame.
#include "game/game.h"

#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "script/replay_script.h"
#include "support/fake_assets.h"
#include "support/game_fixture.h"
#include "support/world_fixture.h"
#include "support/world_render_check.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::PixelChecks;

// With the camera at its start, (0, 48), the world's drawing finds the hero in (18, 21),
// whose corner is the point (288, 168).
const sf::Vector2i kStartCell(18, 21);
// The middle number is the height, the same 16 that clearStartArea gives the ground, so a demon
// placed here is level with its cell. The other two are 18 * 16 and 21 * 8.
const sf::Vector3f kStartCorner(288.f, 16.f, 168.f);

class GameTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order of this list, so the
    // stores must stay declared above the game that is handed them. The null service is the place
    // where the snapshot tests pass their lighting shader.
    GameTest()
        : textures(Torv::Test::gameAssets(), Torv::Test::ignoreErrorBox),
          sounds(Torv::Test::gameAssets(), Torv::Test::ignoreErrorBox), texts(Torv::Test::gameAssets()),
          game(GameServices{textures, sounds, texts, nullptr, random}) {
        target.create(320, 200);
    }

    // Frame n of the game on the scripted clock.
    void frame(ActionFlags flags = 0) { game.frame(flags, scriptedTime(game.frames + 1), target); }

    // A RenderTexture's texture holds what was drawn only after display(), so the copy has to come
    // second.
    sf::Image picture() {
        target.display();
        return target.getTexture().copyToImage();
    }

    // Plain ground under and around the hero, so nothing the generation put there acts,
    // and at (0, 0), the cell the first frame's step is tested against.
    void clearStartArea() {
        game.world.height[World::indexOf(0, 0)] = 16;
        game.world.kind[World::indexOf(0, 0)] = Ground;
        // The block is x 10 to 29 and y 15 to 34, which leaves at least six plain cells on each
        // side of kStartCell (18, 21).
        for (int y = 15; y < 35; ++y) {
            for (int x = 10; x < 30; ++x) {
                // Kind, sprite and height are separate arrays that share one index, so a cell
                // changed in one of them has to be changed in the others to stay consistent.
                const int i = World::indexOf(x, y);
                game.world.kind[i] = Ground;
                game.world.spriteIndex[i] = Look::kGround;
                game.world.height[i] = 16;
            }
        }
    }

    // A demon that stands on the hero's corner after its next step.
    void demonOnTheHero() {
        auto demon = std::make_shared<Enemy>(textures, DemonKind::kBurningHead);
        demon->position = kStartCorner;
        // The map is keyed by the demon's own id. The new demon joins the six that a game starts
        // with.
        game.enemies.demons[demon->id] = demon;
    }

    // The game draws from this very object, not from a copy, so it is declared first: built before
    // the game and destroyed after it.
    Random random;
    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    Game game;
    sf::RenderTexture target;
};

TEST_F(GameTest, ANewGameStartsAsAGameDoes) {
    EXPECT_EQ(game.frames, 0);
    EXPECT_FALSE(game.control.lost);
    EXPECT_FALSE(game.control.parity);
    EXPECT_EQ(game.control.lastCast, 0);
    EXPECT_FALSE(game.over());
    EXPECT_EQ(game.world.hero, game.hero);
    EXPECT_EQ(game.hud.hero, game.hero);
    EXPECT_EQ(game.hero->health, 1.f);
    // The world tells the hero how many keys it really holds.
    const auto keys = std::count(game.world.kind.begin(), game.world.kind.end(), Key);
    // Six counters: the first five start at zero and the last, kKeysMissing, starts at the number
    // of Key cells counted above.
    EXPECT_EQ(game.hero->counters, (std::vector<std::int32_t>{0, 0, 0, 0, 0, static_cast<std::int32_t>(keys)}));
    EXPECT_EQ(game.enemies.demons.size(), 6u);
    // One more shared pointer to the hero held anywhere would make this 4.
    EXPECT_EQ(game.hero.use_count(), 3) << "the game, the world and the HUD";
}

TEST_F(GameTest, TheFirstFrameDoesItsBookkeepingAndDraws) {
    clearStartArea();
    // These heights are set after clearStartArea, whose block covers all four cells and would
    // level them again. (15, 20) and (24, 29) are opposite corners of a 10 by 10 block; (14, 20)
    // lies one column to its left and (15, 30) one row past it.
    game.world.height[World::indexOf(15, 20)] = 99;
    game.world.height[World::indexOf(24, 29)] = 0;
    game.world.height[World::indexOf(14, 20)] = 99;
    game.world.height[World::indexOf(15, 30)] = 99;
    frame();
    EXPECT_EQ(game.frames, 1);
    EXPECT_TRUE(game.control.parity);
    EXPECT_EQ(game.world.frameCount, 1);
    EXPECT_FLOAT_EQ(game.world.wavePhase, 0.1f);
    EXPECT_EQ(game.world.heightAt(15, 20), 16) << "the start area is kept flat";
    EXPECT_EQ(game.world.heightAt(24, 29), 16) << "the start area is kept flat";
    EXPECT_EQ(game.world.heightAt(14, 20), 99) << "only the start area";
    EXPECT_EQ(game.world.heightAt(15, 30), 99) << "only the start area";
    EXPECT_EQ(game.world.heroCell, kStartCell);
    EXPECT_FALSE(game.enemies.firstUpdate);
    EXPECT_EQ(game.enemies.lastSpawn, scriptedTime(1));
    EXPECT_EQ(game.hud.keyCount.getString().toAnsiString(), std::to_string(game.hero->counters[Counter::kKeysMissing]));
    EXPECT_EQ(game.hud.fireCount.getString().toAnsiString(), "0");

    PixelChecks checks;
    // The fire icon's corner is at (110, 2), so this point is two pixels inside it, above the
    // number that starts at y 10.
    checks.expect(112, 4, Torv::Test::fakeColour(Res::kFireIcon), "the HUD over the world");
    checks.verify(picture(), "game_first_frame");
}

// Records what the frame has done by the time it asks its host for each thing.
class RecordingHost : public FrameHost {
public:
    RecordingHost(Game& game, sf::RenderTarget& target) : game(game), canvas(target) {}
    ActionFlags readInput() override {
        // The scroll is still 0 here. The MoveRight returned below makes it 1, which is how the
        // clock's entry proves that the control step ran in between.
        log.push_back("input scroll=" + std::to_string(game.world.scroll.x));
        return Action::MoveRight;
    }
    sf::Time elapsed(const sf::Clock&) override {
        log.push_back("clock scroll=" + std::to_string(game.world.scroll.x) +
                      " hud=" + game.hud.fireCount.getString().toAnsiString());
        // The clock passed in is ignored, so the frame's time does not depend on how fast the test
        // runs.
        return sf::milliseconds(600);
    }
    sf::RenderTarget& target() override {
        log.push_back("target frameCount=" + std::to_string(game.world.frameCount));
        return canvas;
    }
    void display() override {
        // Both values are bools, which std::to_string prints as 0 or 1; health=1 therefore means
        // that the health is at or below zero, not that it is full.
        log.push_back("display lost=" + std::to_string(game.control.lost) +
                      " health=" + std::to_string(game.hero->health <= 0.f));
    }
    Game& game;
    sf::RenderTarget& canvas;
    std::vector<std::string> log;
};

TEST_F(GameTest, AFrameAsksForInputThenTheClockThenDrawsAndTestsHealthLast) {
    clearStartArea();
    // The hero is dead before the frame begins, so a health test made any earlier than display()
    // would show up there as lost=1.
    game.hero->health = 0.f;
    RecordingHost host(game, target);
    game.frame(host);
    // Comparing the whole log checks the order and also that the host is asked for each thing
    // exactly once.
    EXPECT_EQ(host.log, (std::vector<std::string>{
                            "input scroll=0",
                            "clock scroll=1 hud=", // after the control step, before the HUD update
                            "target frameCount=1", // after the world's bookkeeping
                            "display lost=0 health=1",
                        }));
    EXPECT_TRUE(game.control.lost) << "tested after the picture is shown";
}

TEST_F(GameTest, TheHudShowsHealthFromBeforeTheEnemyManagerHits) {
    clearStartArea();
    frame(); // records the hero's cell; the manager still aimed at (0, 0)
    demonOnTheHero();
    game.frame(0, sf::milliseconds(600), target);
    EXPECT_FLOAT_EQ(game.hero->health, 0.9f);
    // The hit has already taken the health to 0.9, yet the bar is still 80 wide, because the HUD
    // was updated before the manager ran.
    EXPECT_EQ(game.hud.healthFill.getTextureRect().width, 80);
    frame();
    // 80 * 0.9 = 72, the health the previous frame left behind. A hit during this frame would come
    // too late to change the width.
    EXPECT_EQ(game.hud.healthFill.getTextureRect().width, 72);
}

TEST_F(GameTest, TheEnemyManagerAimsAtTheCellThePreviousFrameFound) {
    clearStartArea();
    // Unlike the test above, no frame runs first, so the demon's step at 600 ms is tested against
    // (0, 0) and misses. Drawing that frame finds the hero's cell, and the step at 1200 ms hits.
    demonOnTheHero();
    game.frame(0, sf::milliseconds(600), target); // heroCell is still (0, 0) here
    EXPECT_EQ(game.hero->health, 1.f);
    game.frame(0, sf::milliseconds(1200), target);
    EXPECT_LT(game.hero->health, 1.f);
}

TEST_F(GameTest, GivingUpLosesTheGameAfterAFullFrame) {
    clearStartArea();
    frame(Action::GiveUp | Action::MoveRight);
    EXPECT_TRUE(game.control.lost);
    EXPECT_TRUE(game.over());
    // The scroll started at (0, 48), so the move given together with GiveUp was still carried out.
    EXPECT_EQ(game.world.scroll, sf::Vector2i(1, 48)) << "the frame was completed";
    EXPECT_EQ(game.world.frameCount, 1);
}

TEST_F(GameTest, HealthReachingExactlyZeroLosesOnceTheFrameIsDrawn) {
    struct Case {
        float health;
        bool lost;
    };
    // The hit takes 0.1. From 0.1f that leaves exactly 0, which loses; from 0.1000001f a sliver
    // above zero remains and the game goes on; from 0.05f the health turns negative and the game
    // is lost.
    for (const Case& c : std::vector<Case>{{0.1f, true}, {0.1000001f, false}, {0.05f, true}}) {
        // Each case needs its own game, since a loss would carry over into the next one.
        Game fresh(GameServices{textures, sounds, texts, nullptr, random});
        for (int y = 15; y < 35; ++y) {
            for (int x = 10; x < 30; ++x) {
                fresh.world.kind[World::indexOf(x, y)] = Ground;
                fresh.world.spriteIndex[World::indexOf(x, y)] = Look::kGround;
            }
        }
        // This frame records the hero's cell, without which the demon's step would miss, and
        // flattens the start area, whose heights the loops above leave alone.
        fresh.frame(0, scriptedTime(1), target);
        fresh.hero->health = c.health;
        auto demon = std::make_shared<Enemy>(textures, DemonKind::kWinged);
        demon->position = kStartCorner;
        fresh.enemies.demons[demon->id] = demon;
        // Makes sure that a loss seen below comes from the next frame.
        ASSERT_FALSE(fresh.over());
        fresh.frame(0, sf::milliseconds(600), target);
        EXPECT_EQ(fresh.control.lost, c.lost) << "health " << c.health << " now " << fresh.hero->health;
        if (c.health == 0.1f) {
            EXPECT_EQ(fresh.hero->health, 0.f);
        }
        // The HUD of the deadly frame is on the picture.
        PixelChecks checks;
        checks.expect(112, 4, Torv::Test::fakeColour(Res::kFireIcon), "the last frame is drawn");
        checks.verify(picture(), "game_deadly_frame");
    }
}

TEST_F(GameTest, ReachingAnExitWinsOnlyWithNoKeyMissing) {
    struct Case {
        int keysMissing;
        bool won;
    };
    // The missing keys are compared with zero as a limit, not for equality: one missing key blocks
    // the exit, while none, or a count below zero, wins.
    for (const Case& c : std::vector<Case>{{1, false}, {0, true}, {-1, true}}) {
        Game fresh(GameServices{textures, sounds, texts, nullptr, random});
        // Set after construction, because building the game fills this counter from the keys in
        // its world.
        fresh.hero->counters[Counter::kKeysMissing] = c.keysMissing;
        const int i = World::indexOf(kStartCell.x, kStartCell.y);
        fresh.world.kind[i] = Exit;
        fresh.world.spriteIndex[i] = Look::kExit;
        fresh.frame(0, scriptedTime(1), target);
        EXPECT_EQ(fresh.world.won, c.won) << c.keysMissing << " keys missing";
        EXPECT_EQ(fresh.over(), c.won);
        EXPECT_FALSE(fresh.control.lost);
    }
}

TEST_F(GameTest, TheStateLineReadsTheGameInItsFixedForm) {
    clearStartArea();
    frame();
    // Health is printed with three decimals and rounded, so 0.9696 reads 0.970.
    game.hero->health = 0.9696f;
    game.hero->counters = {0, 2, 0, 1, 0, 9};
    game.world.scroll = {16, 48};
    game.world.heroCell = {18, 21};
    game.world.heroLevel = 16;
    // One of the six demons is removed so that the line has to show the current number, 5, and not
    // the starting one.
    game.enemies.demons.erase(game.enemies.demons.begin());
    EXPECT_EQ(stateLine(game, 3), "state game=3 frame=1 won=0 lost=0 health=0.970 counters=0,2,0,1,0,9 scroll=16,48 "
                                  "heroCell=18,21 heroLevel=16 demons=5");
    game.world.won = true;
    game.control.lost = true;
    game.hero->health = -0.1f;
    // With no counters the field keeps its name and has nothing after the equals sign.
    game.hero->counters = {};
    game.world.scroll = {-3, -20};
    EXPECT_EQ(stateLine(game, 12), "state game=12 frame=1 won=1 lost=1 health=-0.100 counters= scroll=-3,-20 "
                                   "heroCell=18,21 heroLevel=16 demons=5");
}

TEST_F(GameTest, TheNextGameDrawsOnFromTheSameRandomSequence) {
    // Taken after the fixture's game was built, so any change from here on is the next game's
    // doing.
    const std::uint32_t after = random.state;
    Game next(GameServices{textures, sounds, texts, nullptr, random});
    EXPECT_NE(random.state, after);
    // The worlds count as equal only if both kinds and heights match, so a difference in either
    // array is enough.
    EXPECT_FALSE(std::equal(next.world.kind.begin(), next.world.kind.end(), game.world.kind.begin()) &&
                 std::equal(next.world.height.begin(), next.world.height.end(), game.world.height.begin()))
        << "a different world";
    EXPECT_NE(next.hero, game.hero);
    // The map is ordered by id, so comparing the smallest new id with the largest old one covers
    // all the demons of both games.
    EXPECT_GT(next.enemies.demons.begin()->first, game.enemies.demons.rbegin()->first)
        << "demon numbers go on from game to game";
}

} // namespace
