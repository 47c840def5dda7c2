// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games played from scripts through the loop of games, in a window, with the
// game's own images so the end cards can be recognised on the screenshots.
#include "shell/game_loop.h"

#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "script/replay_script.h"
#include "support/game_fixture.h"
#include "support/test_paths.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace {

using namespace Torv;

// The hero stands on this cell when a game starts: an exit put here before the first frame wins
// the game in that frame.
const sf::Vector2i kStartCell(18, 21);

// What the start of each game looked like, and a hook to arrange a game's situation.
struct GameStart {
    // A digest of each cell's kind and height, enough to tell two worlds apart without keeping
    // either.
    std::size_t worldHash = 0;
    float health = 0.f;
    std::vector<std::int32_t> counters;
    sf::Vector2i scroll;
    // Starts at -1 so that a start never filled in cannot pass for the 0 a fresh game shows.
    int frameCount = -1;
    std::size_t demons = 0;
    std::int32_t firstDemonId = 0;
};

// Sits between the loop of games and the script: it notes how each game began, lets a test change
// the game, and only then hands the frame to ScriptDriver.
class TrackingDriver : public ScriptDriver {
public:
    using ScriptDriver::ScriptDriver;

    // `number` is the game's number in this run, from 1. With game.frames still 0 no frame has
    // been played, and the look into `starts` keeps the first note if the call comes again before
    // one has.
    void beginFrame(Game& game, int number) override {
        if (game.frames == 0 && starts.count(number) == 0) {
            GameStart& start = starts[number];
            std::size_t hash = 0;
            for (int i = 0; i < kCellCount; ++i) {
                // Multiplying before each addition makes the order of the cells count, so the same
                // cells in other places give another hash. A cell of kind 2 and height 5 adds 2 *
                // 977 + 5 = 1959. The unsigned sum may wrap around without harm.
                hash = hash * 1000003u + static_cast<std::size_t>(game.world.kind[i] * 977 + game.world.height[i]);
            }
            start.worldHash = hash;
            start.health = game.hero->health;
            start.counters = game.hero->counters;
            start.scroll = game.world.scroll;
            start.frameCount = game.world.frameCount;
            start.demons = game.enemies.demons.size();
            // Needs at least one demon in the game, as begin() of an empty collection must not be
            // followed.
            start.firstDemonId = game.enemies.demons.begin()->first;
        }
        // Comes after the start was noted, so `starts` shows the game as the loop made it, and
        // before ScriptDriver's turn, so the change is in place for this very frame.
        if (arrange) {
            arrange(game, number);
        }
        ScriptDriver::beginFrame(game, number);
    }

    // Checked before the call is passed on, so a window that closes during this call is not
    // counted, only one that was closed already.
    void display() override {
        if (!window.isOpen()) {
            ++displaysAfterClose;
        }
        ScriptDriver::display();
    }

    // Called at the start of every frame, with the game and its number, so a hook must pick its
    // own moment. Left empty, it changes nothing.
    std::function<void(Game&, int)> arrange;
    std::map<int, GameStart> starts;
    // Frames shown, by a game or its card, once the window had closed.
    int displaysAfterClose = 0;
};

// The window is declared ahead of the stores, so it is made before them and destroyed after them.
class GameLoopTest : public ::testing::Test {
protected:
    GameLoopTest() : window(sf::VideoMode(320, 200), "Ostravel loop test") {}

    // Plays the loop of games until the script runs out; returns what it printed.
    std::string play(const std::string& script, TrackingDriver& driver) {
        (void)script;
        // No lighting shader is handed over, so the games are played without one. The random
        // source belongs to the fixture and runs on from one game to the next, which is why their
        // worlds differ.
        playGames(window, GameServices{textures, sounds, texts, nullptr, random}, driver);
        return out.str();
    }

    // Screenshots go to a folder called `name` below the output directory. The tests that take one
    // create that folder first.
    std::unique_ptr<TrackingDriver> driver(const std::string& script, const std::string& name) {
        return std::make_unique<TrackingDriver>(window, parseScript(script), Torv::Test::outputDir() + "/" + name, out);
    }

    // A line feed at the very end adds no empty line: "a\nb\n" gives two lines, so the sizes
    // checked below are the numbers of lines printed.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    // Copies the texture's pixels back into an image, which can then be compared with a screenshot
    // loaded from its file.
    sf::Image card(ResourceId id) { return textures.getTexture(id).copyToImage(); }

    sf::RenderWindow window;
    Random random;
    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    std::ostringstream out;
};

// Halfway through, the death card is shown at twice its size, the victory card at its
// own size and upright.
constexpr float kDeathScale = 2.f;
constexpr float kVictoryScale = 1.f;

TEST_F(GameLoopTest, GivingUpShowsTheDeathCardAndThenAFreshGame) {
    const std::string outDir = "scripted_give_up";
    std::filesystem::create_directories(Torv::Test::outputDir() + "/" + outDir);
    // Giving up takes frame 1. The card then lasts 157 + 158 = 315 frames, with the shot taken
    // after 157 of them, and the next "wait 1" is already the first frame of game 2.
    auto d = driver("hold 1 giveup\n"
                    "state\n"
                    "wait 157\n"
                    "shot death_card_halfway\n"
                    "state\n"
                    "wait 158   # the rest of the card\n"
                    "wait 1\n"
                    "state\n"
                    "wait 1\n",
                    outDir);
    play("", *d);
    EXPECT_FALSE(window.isOpen()) << "the driver closes the window when the script ends";
    const auto printed = lines(out.str());
    // Three lines come from the script's own "state" commands and the fourth is printed when the
    // script ends.
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[0].rfind("state game=1 frame=1 won=0 lost=1 health=1.000", 0), 0u) << printed[0];
    EXPECT_EQ(printed[1].rfind("state game=1 frame=1 won=0 lost=1", 0), 0u) << "the card's frames are no game frames";
    EXPECT_EQ(printed[2].rfind("state game=2 frame=1 won=0 lost=0", 0), 0u) << printed[2];
    EXPECT_EQ(printed[3].rfind("state game=2 frame=2 won=0 lost=0", 0), 0u) << printed[3];

    ASSERT_EQ(d->shotsWritten.size(), 1u);
    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(d->shotsWritten[0]));
    ASSERT_EQ(shot.getSize(), sf::Vector2u(320, 200));
    // The other card is measured as well, so a measure that was high for any picture would not
    // pass.
    EXPECT_GT(Torv::Test::cardShown(shot, card(Res::kDeathCard), kDeathScale, 0.f), 0.8);
    EXPECT_LT(Torv::Test::cardShown(shot, card(Res::kVictoryCard), kVictoryScale, 0.f), 0.5);

    // The next game is a new game on a new world.
    ASSERT_EQ(d->starts.size(), 2u);
    const GameStart& first = d->starts.at(1);
    const GameStart& second = d->starts.at(2);
    EXPECT_NE(second.worldHash, first.worldHash) << "the random sequence went on";
    EXPECT_EQ(second.health, 1.f);
    // One sum over the three kinds of charges: the hero starts the new game with none.
    EXPECT_EQ(second.counters[Counter::kFireCharges] + second.counters[Counter::kWaterCharges] +
                  second.counters[Counter::kStoneCharges],
              0);
    EXPECT_EQ(second.scroll, sf::Vector2i(0, 48));
    EXPECT_EQ(second.frameCount, 0);
    EXPECT_EQ(second.demons, 6u);
    // Demon ids are not started over with each game, so the new game's first id lies above the old
    // one's.
    EXPECT_GT(second.firstDemonId, first.firstDemonId);
}

TEST_F(GameLoopTest, ReachingAnExitWithEveryKeyShowsTheVictoryCard) {
    const std::string outDir = "scripted_victory";
    std::filesystem::create_directories(Torv::Test::outputDir() + "/" + outDir);
    // The first frame wins the game, which leaves 157 of the 158 frames to the card, the same
    // halfway point as in the test of giving up.
    auto d = driver("wait 158\nshot victory_card_halfway\n", outDir);
    // Changed before the first frame only. The cell's kind and its picture are set together, so
    // that what the game reads and what it draws agree.
    d->arrange = [](Game& game, int number) {
        if (number == 1 && game.frames == 0) {
            game.hero->counters[Counter::kKeysMissing] = 0;
            const int i = World::indexOf(kStartCell.x, kStartCell.y);
            game.world.kind[i] = Exit;
            game.world.spriteIndex[i] = Look::kExit;
        }
    };
    play("", *d);
    const auto printed = lines(out.str());
    ASSERT_EQ(printed.size(), 1u);
    // The script has no "state" command, so this is the line printed at its end. It still says
    // frame 1, after 157 frames of the card.
    EXPECT_EQ(printed[0].rfind("state game=1 frame=1 won=1 lost=0", 0), 0u) << printed[0];
    ASSERT_EQ(d->shotsWritten.size(), 1u);
    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(d->shotsWritten[0]));
    EXPECT_GT(Torv::Test::cardShown(shot, card(Res::kVictoryCard), kVictoryScale, 0.f), 0.8);
    EXPECT_LT(Torv::Test::cardShown(shot, card(Res::kDeathCard), kDeathScale, 0.f), 0.5);
}

TEST_F(GameLoopTest, WinningAndDyingInOneFrameShowsTheDeathCard) {
    const std::string outDir = "scripted_won_and_dead";
    std::filesystem::create_directories(Torv::Test::outputDir() + "/" + outDir);
    auto d = driver("wait 40\nstate\nwait 157\nshot death_card_halfway\n", outDir);
    // game.frames counts the frames already played, so 39 at the start of a frame means the
    // fortieth is about to run, the one the script's first "state" reports.
    d->arrange = [this](Game& game, int number) {
        // In frame 40 (past the first half second) a demon reaches the hero as he
        // steps on an open exit with his last tenth of health.
        if (number == 1 && game.frames == 39) {
            game.hero->counters[Counter::kKeysMissing] = 0;
            game.hero->health = 0.1f;
            const int i = World::indexOf(kStartCell.x, kStartCell.y);
            game.world.kind[i] = Exit;
            game.world.spriteIndex[i] = Look::kExit;
            // Puts the last hit at time zero, so that the pause after a hit is over by now and the
            // demon's touch counts.
            game.enemies.lastHit = sf::Time::Zero;
            auto demon = std::make_shared<Enemy>(textures, DemonKind::kOctopus);
            // The middle of the arithmetic is the cell size, 16 across and 8 down the map: cell
            // (18, 21) lies at x = 288 and z = 168, where the hero stands.
            demon->position = {16.f * kStartCell.x, 16.f, 8.f * kStartCell.y};
            game.enemies.demons[demon->id] = demon;
        }
    };
    play("", *d);
    const auto printed = lines(out.str());
    ASSERT_GE(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind("state game=1 frame=40 won=1 lost=1 health=0.000", 0), 0u) << printed[0];
    ASSERT_EQ(d->shotsWritten.size(), 1u);
    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(d->shotsWritten[0]));
    EXPECT_GT(Torv::Test::cardShown(shot, card(Res::kDeathCard), kDeathScale, 0.f), 0.8);
}

// The script runs out after five frames, while game 1 is neither won nor lost, and the driver then
// closes the window. The loop has to stop there, with no card and no further game.
TEST_F(GameLoopTest, AWindowClosedDuringPlayEndsTheLoopWithoutACard) {
    auto d = driver("hold 5 right\n", "scripted_close");
    int cardFramesSeen = 0;
    // The hook runs from beginFrame, so this counts the frames begun on a game that is already
    // over.
    d->arrange = [&](Game& game, int) {
        if (game.over()) {
            ++cardFramesSeen;
        }
    };
    play("", *d);
    EXPECT_FALSE(window.isOpen());
    const auto printed = lines(out.str());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind("state game=1 frame=5 won=0 lost=0", 0), 0u) << printed[0];
    EXPECT_EQ(d->starts.size(), 1u) << "no second game after the window closed";
    EXPECT_EQ(cardFramesSeen, 0);
    EXPECT_EQ(d->displaysAfterClose, 0) << "frames were shown after the window closed";
}

} // namespace
