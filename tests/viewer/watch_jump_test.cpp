// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's jumps run in slices, on a clock of the test's own that a frame moves by
// a millisecond: however long the jump (here the whole of a recording whose clock
// stands still, so that 5 s ahead is its end), each slice is over within a frame's
// time, when the window answers its keys again; the jump comes a little further with
// each one and lands where a jump in one go lands; one stopped halfway leaves a game
// the viewer can show.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/state_line.h"
#include "support/game_fixture.h"
#include "viewer/watch_arrows.h"
#include "viewer/watch_jump.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Torv;

// A frame's time at 60 a second; a slice and the picture after it must fit in it.
const sf::Time kFrameTime = sf::microseconds(1000000 / 60);
// What the test's clock moves by each time it is read, once for each frame run.
const sf::Time kFrameCost = sf::milliseconds(1);

// A recording of one game whose clock never moves: no demon ever comes.
Recording stillClock(int frames) {
    Recording recording;
    recording.games.emplace_back();
    recording.games[0].frames.assign(static_cast<std::size_t>(frames), RecordedFrame{0, sf::Time::Zero});
    return recording;
}

class Jumps : public ::testing::Test {
protected:
    Jumps()
        : textures(Torv::Test::gameAssets(), nullptr), sounds(Torv::Test::gameAssets(), nullptr),
          texts(Torv::Test::gameAssets()) {
        sounds.silenced = true;
    }

    // The state a jump in one go reaches: `frame` of a fresh run, straight through.
    std::string straightTo(const Recording& recording, int frame) {
        Random random;
        WatchedRun run(recording, GameServices{textures, sounds, texts, nullptr, random});
        run.startGame(1);
        run.seek(frame, nullptr);
        return stateLine(run.game(), 1);
    }

    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
};

TEST_F(Jumps, EachSliceFitsAFramesTimeAndTheJumpLandsWhereOneInOneGoLands) {
    constexpr int kFrames = 6000;
    const Recording recording = stillClock(kFrames);
    struct Case {
        const char* what;
        int from;
        WatchJump::Kind kind;
        int to;          // for ToFrame
        int lastUndrawn; // where the undrawn part ends
    };
    const std::vector<Case> cases = {
        {"5 s on, where the clock stands still: to the end", 10, WatchJump::Kind::ToFrame, kFrames, kFrames - 1},
        {"back to the start from the end", kFrames, WatchJump::Kind::ToFrame, 2, 1},
        {"back from the end to a frame between snapshots", kFrames, WatchJump::Kind::ToFrame, 4000, 3999},
        {"on to the end of the game", 300, WatchJump::Kind::ToGameEnd, 0, kFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Random random;
        WatchedRun run(recording, GameServices{textures, sounds, texts, nullptr, random});
        run.startGame(1);
        run.seek(c.from, nullptr);

        sf::Time now;
        const SliceClock clock = [&] { return now += kFrameCost; };
        WatchJump jump(run, c.kind, c.to);
        const int start = run.game().frames;
        int slices = 0;
        float progress = jump.progress();
        EXPECT_LT(progress, 0.01f);
        while (true) {
            const sf::Time start = now;
            const bool there = jump.runSlice(clock);
            ++slices;
            // The window answers within a frame's time of the slice's start.
            EXPECT_LT(now - start, kFrameTime) << "slice " << slices;
            EXPECT_GT(jump.progress(), progress);
            progress = jump.progress();
            if (there) {
                break;
            }
            ASSERT_LT(slices, kFrames) << "the jump does not come any further";
        }
        // Each slice runs the frames that fit in it, and no more.
        const int framesPerSlice = static_cast<int>(WatchJump::kSliceMicroseconds / kFrameCost.asMicroseconds());
        EXPECT_GE(slices, (c.lastUndrawn - start) / framesPerSlice);
        EXPECT_EQ(progress, 1.f);
        EXPECT_TRUE(jump.done());
        EXPECT_EQ(run.game().frames, c.lastUndrawn);
        if (c.kind == WatchJump::Kind::ToFrame) {
            run.step(nullptr); // the landing frame, which the viewer draws
            EXPECT_EQ(stateLine(run.game(), 1), straightTo(recording, c.to));
        }
    }
}

TEST_F(Jumps, AJumpStoppedHalfwayLeavesAGameTheViewerCanShow) {
    const Recording recording = stillClock(3000);
    Random random;
    WatchedRun run(recording, GameServices{textures, sounds, texts, nullptr, random});
    run.startGame(1);
    run.seek(2990, nullptr);
    sf::Time now;
    const SliceClock clock = [&] { return now += kFrameCost; };
    int reached = 0;
    {
        WatchJump jump(run, WatchJump::Kind::ToFrame, 1500);
        EXPECT_EQ(jump.where(), "to 0:00");
        // Back: the game restored to the snapshot before runs forward, a slice at a time.
        EXPECT_EQ(run.game().frames, 1440);
        jump.runSlice(clock);
        EXPECT_FALSE(jump.done());
        reached = run.game().frames;
    }
    // Stopped: the viewer shows the frame it reached, run again drawn as any frame is.
    EXPECT_GT(reached, 1440);
    run.seek(reached, nullptr);
    EXPECT_EQ(run.game().frames, reached);
    EXPECT_EQ(stateLine(run.game(), 1), straightTo(recording, reached));
}

TEST_F(Jumps, ThreeQuickTapsOfAnArrowLandFifteenSecondsOn) {
    // A game of ten frames a second, so that the hero, standing still, lives through
    // its 40 s; each tap comes while the jump before it runs.
    Recording recording;
    recording.games.emplace_back();
    for (int frame = 1; frame <= 400; ++frame) {
        recording.games[0].frames.push_back(RecordedFrame{0, sf::microseconds(frame * 100000)});
    }
    for (const WatchArrows::Way way : {WatchArrows::Way::Forward, WatchArrows::Way::Back}) {
        const bool forward = way == WatchArrows::Way::Forward;
        SCOPED_TRACE(forward ? "Right" : "Left");
        Random random;
        WatchedRun run(recording, GameServices{textures, sounds, texts, nullptr, random});
        run.startGame(1);
        run.seek(forward ? 20 : 390, nullptr);
        const ArrowStand from{run.game().frames, run.timeOf(run.game().frames)};
        const FrameAtTime frameAt = [&run](sf::Time time) { return run.frameAt(time); };
        const FrameTimes timeOf = [&run](int frame) { return run.timeOf(frame); };

        sf::Time now;
        const SliceClock clock = [&] { return now += kFrameCost; };
        WatchArrows arrows;
        ArrowStand going = arrows.press(way, from, false, frameAt, timeOf);
        std::optional<WatchJump> jump(std::in_place, run, WatchJump::Kind::ToFrame, going.frame);
        for (int tap = 2; tap <= 3; ++tap) {
            jump->runSlice(clock);
            ASSERT_FALSE(jump->done());
            going = arrows.press(way, going, true, frameAt, timeOf);
            jump.emplace(run, WatchJump::Kind::ToFrame, going.frame);
        }
        while (!jump->runSlice(clock)) {
        }
        run.step(nullptr);
        EXPECT_EQ(going.at, from.at + sf::seconds(forward ? 15.f : -15.f));
        EXPECT_EQ(run.game().frames, from.frame + (forward ? 150 : -150));
        EXPECT_EQ(stateLine(run.game(), 1), straightTo(recording, run.game().frames));
    }
}

} // namespace
