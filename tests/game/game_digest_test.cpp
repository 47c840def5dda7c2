// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The digest a recording checks a replay by: the same state gives the same digest in
// any game object, a game put back to a snapshot gives the digest it had, and a step
// of any one part of the state, down to a float's last bit, gives another.
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game.h"
#include "game/game_digest.h"
#include "game/game_snapshots.h"
#include "script/replay_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace Torv;

class Undrawn : public FrameHost {
public:
    Undrawn(ActionFlags flags, sf::Time time) : flags_(flags), time_(time) {}
    ActionFlags readInput() override { return flags_; }
    sf::Time elapsed(const sf::Clock&) override { return time_; }
    sf::RenderTarget& target() override { throw std::logic_error("an undrawn frame asked for its target"); }
    void display() override {}
    bool drawsPicture() const override { return false; }

private:
    ActionFlags flags_;
    sf::Time time_;
};

float nextUp(float value) {
    return std::nextafter(value, INFINITY);
}

class GameDigest : public ::testing::Test {
protected:
    GameDigest() { sounds.silenced = true; }

    // The first world of a run, walked down into the demons for a few seconds so that
    // they crawl, stand in cells and hit; and one hit effect more.
    std::unique_ptr<Game> played() {
        RunCounters{}.restore(random);
        auto game = std::make_unique<Game>(GameServices{textures, sounds, texts, nullptr, random});
        for (int frame = 1; frame <= 200; ++frame) {
            Undrawn host(frame < 110 ? Action::MoveDown : Action::MoveLeft, scriptedTime(frame));
            game->frame(host);
        }
        auto effect = std::make_shared<Explosion>(textures.getTexture(Res::kHitEffect), sf::Vector2f(300.f, 200.f));
        game->enemies.explosions[effect->id] = effect;
        return game;
    }

    // The first cell a demon is registered in.
    static std::size_t occupiedCell(const Game& game) {
        for (std::size_t i = 0; i < game.world.occupant.size(); ++i) {
            if (game.world.occupant[i]) {
                return i;
            }
        }
        throw std::logic_error("no demon stands in any cell");
    }

    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    Random random;
};

TEST_F(GameDigest, TheSameStateGivesTheSameDigestInAnyGame) {
    const auto one = played();
    const std::uint64_t digest = gameDigest(*one);
    ASSERT_FALSE(one->enemies.demons.empty());
    // Another game object, another heap: the same state.
    const auto other = played();
    EXPECT_EQ(gameDigest(*other), digest);
}

TEST_F(GameDigest, AGamePutBackToASnapshotHasTheDigestItHad) {
    // The digest reads nothing that a snapshot leaves out.
    const auto game = played();
    const std::uint64_t before = gameDigest(*game);
    const GameSnapshot snapshot = takeSnapshot(*game, copyLayers(*game));
    for (int frame = 201; frame <= 260; ++frame) {
        Undrawn host(Action::MoveRight | Action::CastFire, scriptedTime(frame));
        game->frame(host);
    }
    ASSERT_NE(gameDigest(*game), before);
    restoreSnapshot(*game, snapshot);
    EXPECT_EQ(gameDigest(*game), before);
}

TEST_F(GameDigest, EveryPartOfTheStateCounts) {
    struct Case {
        const char* part;
        std::function<void(Game&)> change;
        bool counts;
    };
    const std::size_t cell = World::indexOf(20, 25);
    const std::vector<Case> cases = {
        {"a cell's height", [&](Game& g) { g.world.height[cell] += 1; }, true},
        {"a cell's tint", [&](Game& g) { g.world.tint[cell] ^= 1u; }, true},
        {"a cell's kind", [&](Game& g) { g.world.kind[cell] += 1; }, true},
        {"a cell's look", [&](Game& g) { g.world.spriteIndex[cell] += 1; }, true},
        {"the cell a demon is registered in",
         [](Game& g) {
             const std::size_t at = occupiedCell(g);
             g.world.occupant[at + 1] = g.world.occupant[at];
             g.world.occupant[at] = nullptr;
         },
         true},
        {"where a demon stands in its cell", [](Game& g) { g.world.occupantOffset[occupiedCell(g)].first += 0.5f; },
         true},
        {"an offset where no demon stands", [&](Game& g) { g.world.occupantOffset[0].second += 3.f; }, false},
        {"the cell in front of the hero", [](Game& g) { g.world.targetCell.x += 1; }, true},
        {"the hero's ground level", [](Game& g) { g.world.heroLevel += 1; }, true},
        {"the last scroll", [](Game& g) { g.world.prevScroll.y += 1; }, true},
        {"the wave phase", [](Game& g) { g.world.wavePhase = nextUp(g.world.wavePhase); }, true},
        {"the world's frame count", [](Game& g) { g.world.frameCount += 1; }, true},
        {"the scroll", [](Game& g) { g.world.scroll.x += 1; }, true},
        {"the hero's cell", [](Game& g) { g.world.heroCell.y += 1; }, true},
        {"the world won", [](Game& g) { g.world.won = true; }, true},
        {"the hero's direction", [](Game& g) { g.hero->direction.x = nextUp(g.hero->direction.x); }, true},
        {"the hero's health", [](Game& g) { g.hero->health = nextUp(g.hero->health); }, true},
        {"a counter", [](Game& g) { g.hero->counters[Counter::kStoneCharges] += 1; }, true},
        {"the light", [](Game& g) { g.hero->lightPos.y += 1.f; }, true},
        {"the hero's facing", [](Game& g) { g.hero->facing.y = nextUp(g.hero->facing.y); }, true},
        {"the hero's pose", [](Game& g) { g.hero->pose = (g.hero->pose + 1) % 4; }, true},
        {"the marker's phase", [](Game& g) { g.hero->markerPhase = nextUp(g.hero->markerPhase); }, true},
        {"a demon's place",
         [](Game& g) {
             Enemy& demon = *g.enemies.demons.begin()->second;
             demon.position.z = nextUp(demon.position.z);
         },
         true},
        {"a demon's health", [](Game& g) { g.enemies.demons.begin()->second->health -= 0.25f; }, true},
        {"a demon's frame", [](Game& g) { g.enemies.demons.rbegin()->second->frame += 1.f; }, true},
        {"a demon's kind",
         [](Game& g) {
             Enemy& demon = *g.enemies.demons.begin()->second;
             demon.kind = (demon.kind + 1) % DemonKind::kCount;
         },
         true},
        {"a demon to be placed", [](Game& g) { g.enemies.demons.begin()->second->needsPlacing ^= true; }, true},
        {"a demon fewer",
         [](Game& g) {
             const auto last = std::prev(g.enemies.demons.end());
             for (Enemy*& occupant : g.world.occupant) {
                 occupant = occupant == last->second.get() ? nullptr : occupant;
             }
             g.enemies.demons.erase(last);
         },
         true},
        {"a hit effect's place", [](Game& g) { g.enemies.explosions.begin()->second->position.x += 1.f; }, true},
        {"a hit effect's phase", [](Game& g) { g.enemies.explosions.begin()->second->phase += 0.1f; }, true},
        {"a hit effect's size", [](Game& g) { g.enemies.explosions.begin()->second->amplitude *= 2.f; }, true},
        {"the last spawn", [](Game& g) { g.enemies.lastSpawn += sf::microseconds(1); }, true},
        {"the first update", [](Game& g) { g.enemies.firstUpdate = true; }, true},
        {"the last hit", [](Game& g) { g.enemies.lastHit += sf::microseconds(1); }, true},
        {"the game lost", [](Game& g) { g.control.lost = true; }, true},
        {"the frame parity", [](Game& g) { g.control.parity = !g.control.parity; }, true},
        {"the last spell", [](Game& g) { g.control.lastCast = kStoneSpell; }, true},
        {"the game's frames", [](Game& g) { g.frames += 1; }, true},
        {"the random sequence", [](Game& g) { g.services.random.rand(); }, true},
        {"the next demon's id", [](Game&) { Enemy::nextId += 1; }, true},
        {"the next hit effect's id", [](Game&) { Explosion::nextId += 1; }, true},
    };
    const std::uint64_t unchanged = gameDigest(*played());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const auto game = played();
        c.change(*game);
        EXPECT_EQ(gameDigest(*game) != unchanged, c.counts);
    }
}

} // namespace
