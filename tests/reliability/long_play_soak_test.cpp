// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Thirty minutes of one game (108,000 frames on the 1/60 s clock) with random held
// actions, played without drawing: after every frame the world's layers keep their
// 65,536 cells, no spell counter is below zero, every occupant entry is empty or names
// a demon the manager still holds, and a won world stays won (a win is made in frame
// 30,000: for that frame the keys count as found and the hero's cell is an exit; the
// random player alone never finds one, let alone all the keys). Demons pile up all game
// long, so memory may grow with them and with nothing else; the run prints what one
// demon costs. The scripted player cannot die (his health is topped up before every
// frame), since a hero left to the demons lasts about twelve seconds.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game.h"
#include "reliability/headless_play.h"
#include "script/replay_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace Torv;
namespace support = Torv::Test;

namespace {

constexpr std::int64_t kFrames = 108000;
// The frame before which a win is put under the hero's feet.
constexpr std::int64_t kWinFrame = 30000;
// A demon is an object with four sprites, in a map node and a shared pointer: a couple
// of kilobytes. Well above that means something grows with time, not with demons.
constexpr double kMostBytesPerDemon = 4096.0;

// Held actions as a player holds them: a few directions and spells for a second or
// two, then something else. Never giving up, so the one game lasts the whole run.
class RandomPlayer {
public:
    ActionFlags next() {
        if (left_ == 0) {
            static const ActionFlags kChoices[] = {
                0,
                Action::MoveLeft,
                Action::MoveRight,
                Action::MoveUp,
                Action::MoveDown,
                Action::MoveLeft | Action::MoveUp,
                Action::MoveRight | Action::MoveDown,
                Action::CastFire | Action::MoveLeft,
                Action::CastWater | Action::MoveRight,
                Action::CastStone | Action::MoveUp,
                Action::CastFire | Action::CastWater | Action::CastStone,
            };
            held_ = kChoices[pick_(random_) % std::size(kChoices)];
            left_ = 20 + static_cast<int>(pick_(random_) % 100);
        }
        --left_;
        return held_;
    }

private:
    std::mt19937 random_{20250501u};
    std::uniform_int_distribution<unsigned> pick_{0, 1u << 30};
    ActionFlags held_ = 0;
    int left_ = 0;
};

// Every broken rule after one frame, as readable lines.
std::vector<std::string> brokenInvariants(const Game& game, bool wonBefore) {
    std::vector<std::string> broken;
    const World& world = game.world;
    const std::size_t sizes[] = {world.height.size(),         world.tint.size(), world.occupant.size(),
                                 world.occupantOffset.size(), world.kind.size(), world.spriteIndex.size()};
    for (std::size_t size : sizes) {
        if (size != static_cast<std::size_t>(kCellCount))
            broken.push_back("a layer has " + std::to_string(size) + " cells");
    }
    for (int spell = Counter::kFireCharges; spell <= Counter::kStoneCharges; ++spell) {
        if (game.hero->counters[static_cast<std::size_t>(spell)] < 0)
            broken.push_back("spell counter " + std::to_string(spell) + " is negative");
    }
    std::vector<const Enemy*> held;
    held.reserve(game.enemies.demons.size());
    for (const auto& [id, demon] : game.enemies.demons)
        held.push_back(demon.get());
    std::sort(held.begin(), held.end());
    for (std::size_t i = 0; i < world.occupant.size(); ++i) {
        const Enemy* demon = world.occupant[i];
        if (demon && !std::binary_search(held.begin(), held.end(), demon))
            broken.push_back("cell " + std::to_string(i) + " names a demon the manager no longer holds");
    }
    if (wonBefore && !world.won)
        broken.push_back("the world was won and is no longer");
    return broken;
}

struct Sample {
    std::int64_t frame;
    std::size_t demons;
    std::size_t heap;
};

// Least-squares slope of heap bytes over demons.
double bytesPerDemon(const std::vector<Sample>& samples) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        const double x = static_cast<double>(s.demons), y = static_cast<double>(s.heap);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// The heap bytes farthest from the line of slope `perDemon` through the samples' mean.
double largestResidual(const std::vector<Sample>& samples, double perDemon) {
    double mx = 0, my = 0;
    for (const Sample& s : samples) {
        mx += static_cast<double>(s.demons);
        my += static_cast<double>(s.heap);
    }
    mx /= static_cast<double>(samples.size());
    my /= static_cast<double>(samples.size());
    double largest = 0;
    for (const Sample& s : samples) {
        const double expected = my + perDemon * (static_cast<double>(s.demons) - mx);
        largest = std::max(largest, std::abs(static_cast<double>(s.heap) - expected));
    }
    return largest;
}

} // namespace

TEST(LongPlay, ThirtyMinutesOfRandomPlayKeepTheWorldWhole) {
    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    Random random;
    Game game(GameServices{textures, sounds, texts, nullptr, random});
    support::HeadlessTarget target;
    RandomPlayer player;

    std::vector<Sample> samples;
    bool won = false;
    std::int64_t wonAt = -1;
    std::size_t mostDemons = 0;
    for (std::int64_t frame = 1; frame <= kFrames; ++frame) {
        game.hero->health = 1.f;
        // For the one frame of the win, an exit under the hero and no key missing; then
        // the cell and the count as they were, so that the rest of the run plays the
        // same world as without the win (only `won` differs, which no rule reads).
        const int winCell = World::indexOf(game.world.heroCell.x, game.world.heroCell.y);
        const std::int32_t kind = game.world.kind[winCell], look = game.world.spriteIndex[winCell];
        const std::int32_t keysMissing = game.hero->counters[Counter::kKeysMissing];
        if (frame == kWinFrame) {
            game.world.kind[winCell] = Exit;
            game.world.spriteIndex[winCell] = 18;
            game.hero->counters[Counter::kKeysMissing] = 0;
        }
        game.frame(player.next(), scriptedTime(frame), target);
        if (frame == kWinFrame) {
            game.world.kind[winCell] = kind;
            game.world.spriteIndex[winCell] = look;
            game.hero->counters[Counter::kKeysMissing] = keysMissing;
        }
        const std::vector<std::string> broken = brokenInvariants(game, won);
        ASSERT_TRUE(broken.empty()) << "after frame " << frame << ": " << broken.front();
        if (game.world.won && !won) {
            won = true;
            wonAt = frame;
        }
        mostDemons = std::max(mostDemons, game.enemies.demons.size());
        if (frame % 6000 == 0)
            samples.push_back({frame, game.enemies.demons.size(), support::heapInUse()});
    }

    // Figures for the record: how demons and memory went.
    for (const Sample& s : samples)
        std::printf("frame %6lld  demons %5zu  heap %8zu bytes\n", static_cast<long long>(s.frame), s.demons, s.heap);
    // The drawing's vertex arrays and the maps reach their working size during the
    // first sample's span (their capacities grow in steps); the line is fitted after it.
    const std::vector<Sample> steady(samples.begin() + 1, samples.end());
    const double perDemon = bytesPerDemon(steady);
    std::printf("memory per demon: %.0f bytes (most demons at once: %zu; won at frame %lld)\n", perDemon, mostDemons,
                static_cast<long long>(wonAt));

    // The first sample is taken once every texture, sound and font of a game has been
    // made; from there, memory must follow the demons: a straight line through the
    // samples, at a few kilobytes a demon, with no sample far off it.
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    if (first.heap > 0) {
        EXPECT_GT(perDemon, 0.0);
        EXPECT_LT(perDemon, kMostBytesPerDemon) << "a demon costs far more than its sprites";
        EXPECT_LT(largestResidual(steady, perDemon), 256.0 * 1024.0)
            << "memory grew in a way the number of demons does not explain";
    }
    EXPECT_GT(last.demons, first.demons) << "demons should pile up in a long game";
    // The win happened, and the rest of the run played on in a won world.
    EXPECT_EQ(wonAt, kWinFrame) << "the exit under the hero did not win the world in its frame";
}
