// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The digest a recording checks a replay by: the same state gives the same digest in
// any game object, a game put back to a snapshot gives the digest it had, and a step
// of any one field of the state, down to a float's last bit, gives another.
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game.h"
#include "game/game_digest.h"
#include "game/game_snapshots.h"
#include "script/replay_script.h"
#include "world/state_fields.h"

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

// Steps one component of a field to another value: `which` 0 its first, 1 its last;
// for a list of values, 1 makes it one longer.
void nudge(std::int32_t& value, int) {
    value += 1;
}
void nudge(std::uint32_t& value, int) {
    value ^= 1u;
}
void nudge(float& value, int) {
    value = nextUp(value);
}
void nudge(bool& value, int) {
    value = !value;
}
void nudge(sf::Time& value, int) {
    value += sf::microseconds(1);
}
void nudge(sf::Vector2i& value, int which) {
    (which == 0 ? value.x : value.y) += 1;
}
void nudge(sf::Vector2f& value, int which) {
    nudge(which == 0 ? value.x : value.y, which);
}
void nudge(sf::Vector3f& value, int which) {
    nudge(which == 0 ? value.x : value.z, which);
}
void nudge(std::vector<std::int32_t>& values, int which) {
    if (which == 0) {
        values.front() += 1;
    } else {
        values.push_back(0);
    }
}

// Every field each state struct lists, nudged one at a time in a game put back to the
// same state each time, must change the digest: the digest walks the same lists. A
// field a struct has but does not list fails here too.
class EveryField : public GameDigest {
protected:
    void SetUp() override {
        game = played();
        snapshot = takeSnapshot(*game, copyLayers(*game));
        unchanged = gameDigest(*game);
        ASSERT_FALSE(game->enemies.demons.empty());
        ASSERT_FALSE(game->enemies.explosions.empty());
    }

    // `reach` hands the game's `State` to a change and puts it where it belongs.
    template <class State, class Reach> void expectEachFieldCounts(const std::string& name, Reach reach) {
        constexpr std::size_t listed = listedFieldCount<State>();
        EXPECT_EQ(memberCount<State>(), listed)
            << name << " has a field its fields() does not list: the digest, its equality and this test miss it";
        for (std::size_t i = 0; i < listed; ++i) {
            for (int which : {0, 1}) {
                SCOPED_TRACE(name + "'s field " + std::to_string(i + 1) + " of " + std::to_string(listed) +
                             (which == 0 ? ", first part" : ", last part"));
                restoreSnapshot(*game, snapshot);
                ASSERT_EQ(gameDigest(*game), unchanged);
                reach(*game, [&](State& state) {
                    std::size_t at = 0;
                    forEachField(State::fields(state), [&](auto& field) {
                        if (at++ == i) {
                            nudge(field, which);
                        }
                    });
                });
                EXPECT_NE(gameDigest(*game), unchanged);
            }
        }
    }

    std::unique_ptr<Game> game;
    GameSnapshot snapshot;
    std::uint64_t unchanged = 0;
};

TEST_F(EveryField, OfEveryStateChangesTheDigest) {
    using Change = std::function<void(WorldState&)>;
    expectEachFieldCounts<WorldState>("WorldState", [](Game& g, const Change& change) { change(g.world); });
    expectEachFieldCounts<HeroState>("HeroState",
                                     [](Game& g, const std::function<void(HeroState&)>& change) { change(*g.hero); });
    expectEachFieldCounts<DemonState>("DemonState", [](Game& g, const std::function<void(DemonState&)>& change) {
        change(*g.enemies.demons.rbegin()->second);
    });
    expectEachFieldCounts<ExplosionState>("ExplosionState",
                                          [](Game& g, const std::function<void(ExplosionState&)>& change) {
                                              change(*g.enemies.explosions.begin()->second);
                                          });
    expectEachFieldCounts<EnemyMgrState>(
        "EnemyMgrState", [](Game& g, const std::function<void(EnemyMgrState&)>& change) { change(g.enemies); });
    expectEachFieldCounts<ControlState>(
        "ControlState", [](Game& g, const std::function<void(ControlState&)>& change) { change(g.control); });
    expectEachFieldCounts<RunCounters>("RunCounters", [](Game& g, const std::function<void(RunCounters&)>& change) {
        RunCounters run = RunCounters::of(g);
        change(run);
        run.restore(g);
    });
    const std::size_t cell = World::indexOf(20, 25);
    expectEachFieldCounts<LayeredCell>("LayeredCell", [cell](Game& g, const std::function<void(LayeredCell&)>& change) {
        LayeredCell changed = g.world.cellAt(cell);
        change(changed);
        g.world.layers().set(cell, changed);
    });
}

// The parts of the state that are no struct's fields: the occupant layer and the
// number of frames.
TEST_F(EveryField, OutsideTheStructsCountsWhereItIsRead) {
    struct Case {
        const char* part;
        std::function<void(Game&)> change;
        bool counts;
    };
    const std::vector<Case> cases = {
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
        {"a demon fewer",
         [](Game& g) {
             const auto last = std::prev(g.enemies.demons.end());
             for (Enemy*& occupant : g.world.occupant) {
                 occupant = occupant == last->second.get() ? nullptr : occupant;
             }
             g.enemies.demons.erase(last);
         },
         true},
        {"a hit effect fewer", [](Game& g) { g.enemies.explosions.erase(g.enemies.explosions.begin()); }, true},
        {"the game's frames", [](Game& g) { g.frames += 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        restoreSnapshot(*game, snapshot);
        c.change(*game);
        EXPECT_EQ(gameDigest(*game) != unchanged, c.counts);
    }
}

} // namespace
