// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two hundred games back to back through the real loop of games (set-up, frames, end
// card, teardown), played from a script without drawing: giving up, dying to the
// demons and winning, in turn. A game must leave nothing behind: after the warm-up
// games, memory, open files and live textures stay where they were.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "reliability/headless_play.h"
#include "script/replay_script.h"
#include "shell/game_loop.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>

using namespace Torv;
namespace support = Torv::Test;

namespace {

constexpr int kGames = 200;
// The first games make what every later game reuses: textures, sound buffers, the font.
constexpr int kWarmUpGames = 10;
// A game that runs this long has missed its end.
constexpr int kMostFrames = 6000;

enum class Plan { GiveUp, Die, Win };

Plan planFor(int number) {
    return static_cast<Plan>(number % 3);
}

// Plays each game to its planned end. A win is made reachable: the keys are counted as
// found and an exit box stands two cells right of the start.
class ScriptedPlayer : public GameDriver {
public:
    explicit ScriptedPlayer(sf::RenderWindow& window) : window(window) {}

    void beginFrame(Game& game, int number) override {
        if (&game != game_ || number != number_) {
            game_ = &game;
            number_ = number;
            ended = false;
            if (planFor(number) == Plan::Win) {
                const int exitCell = World::indexOf(20, 21);
                game.world.kind[exitCell] = Exit;
                game.world.spriteIndex[exitCell] = Look::kExit;
                game.hero->counters[Counter::kKeysMissing] = 0;
            }
        }
        if (!ended && game.over()) {
            ended = true;
            wonLast = game.world.won;
            lostLast = game.control.lost;
            diedLast = game.hero->health <= 0.f;
        }
        if (game.frames > kMostFrames)
            window.close();
    }

    ActionFlags readInput() override {
        switch (planFor(number_)) {
        case Plan::GiveUp:
            return Action::GiveUp;
        case Plan::Win:
            return Action::MoveRight;
        case Plan::Die:
            // Down to the row where the first demons wait, then stand and let them come.
            return game_->frames < 110 ? Action::MoveDown : 0;
        }
        return 0;
    }
    sf::Time elapsed(const sf::Clock&) override { return scriptedTime(game_->frames); }
    sf::RenderTarget& target() override { return headless; }
    void display() override {}

    sf::RenderWindow& window;
    support::HeadlessTarget headless;
    bool ended = false;
    bool wonLast = false;
    bool lostLast = false;
    bool diedLast = false;

private:
    const Game* game_ = nullptr;
    int number_ = 0;
};

struct Figures {
    std::size_t heap;
    int files;
    int textures;
};

Figures measure(sf::RenderWindow& window) {
    if (!window.setActive(true))
        return {support::heapInUse(), support::openFileCount(), -1};
    const int textures = support::liveTextureCount();
    window.setActive(false);
    return {support::heapInUse(), support::openFileCount(), textures};
}

} // namespace

TEST(ManyGames, TwoHundredGamesLeaveNothingBehind) {
    sf::RenderWindow window(sf::VideoMode(320, 200), "Ostravel many games");
    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    Random random;
    const GameServices services{textures, sounds, texts, nullptr, random};
    ScriptedPlayer player(window);

    Figures warm{};
    int outcomes[3] = {0, 0, 0};
    for (int number = 1; number <= kGames; ++number) {
        playOneGame(window, services, player, number);
        ASSERT_TRUE(window.isOpen()) << "game " << number << " did not end within " << kMostFrames << " frames";
        ASSERT_TRUE(player.ended) << "game " << number;
        switch (planFor(number)) {
        case Plan::GiveUp:
            EXPECT_TRUE(player.lostLast && !player.diedLast) << "game " << number << " should end by giving up";
            break;
        case Plan::Die:
            EXPECT_TRUE(player.lostLast && player.diedLast) << "game " << number << " should end in death";
            break;
        case Plan::Win:
            EXPECT_TRUE(player.wonLast && !player.lostLast) << "game " << number << " should be won";
            break;
        }
        ++outcomes[static_cast<int>(planFor(number))];

        const Figures now = measure(window);
        if (number == kWarmUpGames)
            warm = now;
        if (number % 20 == 0 || number == kWarmUpGames)
            std::printf("after game %3d: heap %9zu bytes, %d open files, %d textures\n", number, now.heap, now.files,
                        now.textures);
        if (number > kWarmUpGames) {
            ASSERT_EQ(now.files, warm.files) << "open files grew by game " << number;
            ASSERT_EQ(now.textures, warm.textures) << "live textures grew by game " << number;
            // Allocator bookkeeping moves a little; a game's world alone is over 1 MB.
            if (warm.heap > 0) {
                ASSERT_LE(now.heap, warm.heap + 256 * 1024) << "memory grew by game " << number;
            }
        }
    }
    EXPECT_GT(warm.textures, 0) << "the texture count sees no textures at all";
    std::printf("games given up %d, died %d, won %d\n", outcomes[0], outcomes[1], outcomes[2]);
}
