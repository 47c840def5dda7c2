// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's snapshots of long games, measured from its model without a window: a
// hero standing on healing stars (he never dies, and a demon comes every second) and a
// recording whose clock jumps a second every 11th frame (a demon every 11 frames). The
// snapshots never hold more than their budget, however the game goes on, and going
// back 5 s from wherever the viewer has watched still starts from a snapshot close
// behind.
// The budget is smaller here than the viewer's, so that minutes of play fill it as
// hours do.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "support/game_fixture.h"
#include "tools/shared/long_games.h"
#include "viewer/watched_run.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Torv;
constexpr sf::Int64 kBack = 5000000; // 5 s, as the viewer's Left goes

struct LongGame {
    const char* name;
    int frames;
    int jumpEvery;
    std::size_t budget;
};

class LongGames : public ::testing::TestWithParam<LongGame> {
protected:
    LongGames()
        : textures(Torv::Test::gameAssets(), nullptr), sounds(Torv::Test::gameAssets(), nullptr),
          texts(Torv::Test::gameAssets()) {
        sounds.silenced = true;
    }

    // The frames run undrawn to go back 5 s from `frame`: from the snapshot the viewer
    // restores to the frame before the one it lands on.
    static int costOfGoingBack(const WatchedRun& run, int frame) {
        const int target = run.seekable(run.frameAt(sf::microseconds(run.timeOf(frame).asMicroseconds() - kBack)));
        return target - 1 - run.snapshots.latestAtOrBefore(target - 1).frames;
    }

    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
};

TEST_P(LongGames, SnapshotsStayWithinTheirBudgetAndCloseBehindTheFrameOnScreen) {
    const LongGame& game = GetParam();
    const Recording recording = standingRecording(game.frames, game.jumpEvery);
    Random random;
    WatchedRun run(recording, GameServices{textures, sounds, texts, nullptr, random}, WatchedRun::kSnapshotEvery,
                   game.budget);
    run.startGame(1);
    plantHealingStars(run.game());
    run.snapshots.start(run.game());
    const int every = run.snapshots.every;

    // Played through, as the viewer plays it.
    std::size_t most = 0;
    while (run.game().frames < run.lastFrame()) {
        run.step(nullptr);
        if (run.game().frames % every == 0) {
            most = std::max(most, run.snapshots.bytes());
            ASSERT_LE(run.snapshots.bytes(), game.budget) << "at frame " << run.game().frames;
        }
    }
    ASSERT_FALSE(run.game().over()) << "the hero should outlive the game";
    EXPECT_GT(run.game().enemies.demons.size(), 600u) << "the demons should pile up";
    // The budget was reached: these are not all the snapshots that were taken.
    EXPECT_GT(most, game.budget * 9 / 10);
    EXPECT_LT(run.snapshots.count(), static_cast<std::size_t>(run.lastFrame() / every / 2));
    EXPECT_EQ(run.snapshots.frames().front(), 0) << "the game's first snapshot always stays";

    // Wherever the viewer has watched 20 s up to, going back 5 s, and again, and again,
    // starts from a snapshot close behind: they are dense there. (Going back further,
    // or after a jump from far away, may start further back.)
    constexpr int kWatched = 20 * 60;
    std::mt19937 pick(7);
    for (int place = 0; place < 4; ++place) {
        int frame = place == 0 ? run.lastFrame()
                               : static_cast<int>(pick() % static_cast<unsigned>(run.lastFrame() - kWatched)) + 1;
        if (place > 0) {
            run.seek(frame, nullptr);
            frame += kWatched;
            run.seek(frame, nullptr);
        }
        SCOPED_TRACE("watched up to frame " + std::to_string(frame));
        for (int back = 0; back < 3 && frame > 1; ++back) {
            EXPECT_LE(costOfGoingBack(run, frame), every) << "going back from frame " << frame;
            frame = run.frameAt(sf::microseconds(run.timeOf(frame).asMicroseconds() - kBack));
            run.seek(frame, nullptr);
            EXPECT_LE(run.snapshots.bytes(), game.budget);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Viewer, LongGames,
                         ::testing::Values(LongGame{"HealingStar", 20 * 60 * 60, 0, std::size_t(3) << 20},
                                           LongGame{"ClockJumpingEvery11thFrame", 8 * 60 * 60, 11,
                                                    std::size_t(3) << 20}),
                         [](const ::testing::TestParamInfo<LongGame>& info) { return std::string(info.param.name); });

} // namespace
