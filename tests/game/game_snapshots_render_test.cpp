// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A game put back to a snapshot and run on reaches the very state, and draws the very
// picture, of the same game run straight through: everything a frame depends on is in
// the snapshot. The frames run between are undrawn, as a viewer going back runs them.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game_snapshots.h"
#include "game/state_line.h"
#include "script/replay_script.h"
#include "support/images.h"
#include "window/game_window.h"
#include "window/lighting_shader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Torv;

// Held actions that walk every way and cast now and then, drawn at random in runs.
std::vector<ActionFlags> randomActions(unsigned seed, int frames) {
    std::mt19937 pick(seed);
    const ActionFlags moves[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown};
    const ActionFlags casts[] = {Action::CastFire, Action::CastWater, Action::CastStone};
    std::vector<ActionFlags> actions;
    while (static_cast<int>(actions.size()) < frames) {
        ActionFlags held = 0;
        for (ActionFlags move : moves) {
            held |= pick() % 3 == 0 ? move : 0;
        }
        for (ActionFlags cast : casts) {
            held |= pick() % 6 == 0 ? cast : 0;
        }
        actions.insert(actions.end(), pick() % 60 + 5, held);
    }
    actions.resize(static_cast<std::size_t>(frames));
    return actions;
}

class Snapshots : public ::testing::Test {
protected:
    Snapshots() : window(embeddedResources(), WindowUse::Tool) {
        window.light(shader, texts);
        sounds.silenced = true;
    }

    // Frame `frame` (from 1) of the walk, drawn onto the window or not.
    void run(Game& game, int frame, bool drawn) {
        const ActionFlags flags = actions[static_cast<std::size_t>(frame - 1)];
        if (drawn) {
            game.frame(flags, scriptedTime(frame), window);
        } else {
            Undrawn host(flags, scriptedTime(frame));
            game.frame(host);
        }
    }

    sf::Image picture() {
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        return texture.copyToImage();
    }

    class Undrawn : public FrameHost {
    public:
        Undrawn(ActionFlags flags, sf::Time time) : flags(flags), time(time) {}
        ActionFlags readInput() override { return flags; }
        sf::Time elapsed(const sf::Clock&) override { return time; }
        sf::RenderTarget& target() override { throw std::logic_error("an undrawn frame asked for its target"); }
        void display() override {}
        bool drawsPicture() const override { return false; }
        ActionFlags flags;
        sf::Time time;
    };

    GameWindow window;
    TextStore texts;
    LightingShader shader;
    TextureStore textures;
    SoundStore sounds;
    std::vector<ActionFlags> actions;
};

TEST_F(Snapshots, RestoreThenRunOnEqualsRunningStraightThrough) {
    constexpr int kEvery = 150;
    // (snapshot frame, end frame): the game's first frame, a frame deep in the walk,
    // and an end just past the snapshot.
    const std::pair<int, int> cases[] = {{0, 400}, {600, 1200}, {900, 901}};
    for (unsigned seed : {3u, 4u}) {
        actions = randomActions(seed, 1200);
        for (const auto& [from, to] : cases) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", from frame " + std::to_string(from) + " to " +
                         std::to_string(to));
            Random random;
            Game game(GameServices{textures, sounds, texts, &shader, random});
            // A hero who outlives the walk, so the demons pile up and hit all along.
            game.hero->health = 50.f;
            GameSnapshots kept(kEvery);
            kept.start(game);
            for (int frame = 1; frame <= to; ++frame) {
                run(game, frame, frame == to);
                kept.note(game);
            }
            ASSERT_FALSE(game.over()) << "the walk should stay alive to frame " << to;
            const std::string straightLine = stateLine(game, 1);
            const GameSnapshot straight = takeSnapshot(game, copyLayers(game));
            const sf::Image straightPicture = picture();
            ASSERT_GT(game.enemies.demons.size(), 6u) << "demons should have spawned";

            // Back to the snapshot, then on again, undrawn but for the last frame.
            const GameSnapshot& back = kept.latestAtOrBefore(from);
            ASSERT_EQ(back.frames, from);
            restoreSnapshot(game, back);
            EXPECT_EQ(game.frames, from);
            EXPECT_TRUE(sameState(takeSnapshot(game, copyLayers(game)), back));
            for (int frame = from + 1; frame <= to; ++frame) {
                run(game, frame, frame == to);
            }
            EXPECT_EQ(stateLine(game, 1), straightLine);
            EXPECT_TRUE(sameState(takeSnapshot(game, copyLayers(game)), straight));
            const sf::Image again = picture();
            EXPECT_EQ(Torv::Test::differingFraction(again, straightPicture, 3), 0.0)
                << Torv::Test::saveArtefact(again, "snapshot-restored.png") << " against "
                << Torv::Test::saveArtefact(straightPicture, "snapshot-straight.png");
        }
    }
}

TEST_F(Snapshots, KeepOneEveryNFramesAndFindTheLatestBefore) {
    actions = randomActions(5, 500);
    Random random;
    Game game(GameServices{textures, sounds, texts, &shader, random});
    GameSnapshots kept(100);
    kept.start(game);
    for (int frame = 1; frame <= 450; ++frame) {
        run(game, frame, false);
        kept.note(game);
    }
    EXPECT_EQ(kept.count(), 5u);
    const std::pair<int, int> latest[] = {{0, 0}, {99, 0}, {100, 100}, {399, 300}, {450, 400}};
    for (const auto& [frame, expected] : latest) {
        EXPECT_EQ(kept.latestAtOrBefore(frame).frames, expected) << "at frame " << frame;
    }
    EXPECT_GT(kept.bytes(), std::size_t(kCellCount) * 16) << "the key snapshot's layers are counted";
}

} // namespace
