// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's model without a window, on small recordings made up here and played
// straight through once to know every frame's state: whatever the way to a frame
// (forward, back from past a snapshot, onto a snapshot's own frame, the first and the
// last frame, a game started at once from its line or after the one before), the
// model stands in the very state of that frame and draws it; and the frame on screen
// at a game time is the latest frame not past it, frames of equal times included; Page
// Up and Home land on the first frame of the game they should, in slices.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/action_flags.h"
#include "game/game_digest.h"
#include "game/run_counters.h"
#include "replay/recorded_frame_host.h"
#include "script/replay_script.h"
#include "viewer/watch_jump.h"
#include "viewer/watched_run.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace Torv;

// The frames of one game of a made-up recording.
std::vector<RecordedFrame> walk(int frames, bool givesUp) {
    // To and fro about the start, where the ground is safe in every world.
    const ActionFlags ways[] = {Action::MoveRight, Action::MoveLeft, Action::MoveDown, Action::MoveUp};
    std::vector<RecordedFrame> walked;
    for (int frame = 1; frame <= frames; ++frame) {
        walked.push_back({ways[(frame / 10) % 4], scriptedTime(frame)});
    }
    if (givesUp) {
        walked.back().flags = Action::GiveUp;
    }
    return walked;
}

class WatchedRunModel : public ::testing::Test {
protected:
    // Three games: 240 frames given up at the last, with frames 100 to 104 at one time;
    // 200 frames given up; 150 frames where the recording ends. Played straight through
    // and written down as the game writes them: where each game began, and a check
    // every 60 frames and at each game's last.
    WatchedRunModel() {
        sounds.silenced = true;
        std::vector<std::vector<RecordedFrame>> games = {walk(240, true), walk(200, true), walk(150, false)};
        for (int frame = 101; frame <= 104; ++frame) {
            games[0][frame - 1].elapsed = games[0][99].elapsed;
        }
        RunCounters{}.restore(random);
        recording.version = "ostravel 1.0.0";
        for (const std::vector<RecordedFrame>& frames : games) {
            RecordedGame recorded;
            const RunCounters start = RunCounters::of(random);
            recorded.start = RecordedStart{start.random, start.nextDemonId, start.nextExplosionId};
            recorded.frames = frames;
            auto game = std::make_unique<Game>(services());
            digests.emplace_back(1, gameDigest(*game));
            for (const RecordedFrame& frame : frames) {
                if (game->over()) {
                    throw std::logic_error("a made-up game ended before its frames");
                }
                RecordedFrameHost host(frame);
                game->frame(host);
                digests.back().push_back(gameDigest(*game));
                if (game->frames % kFramesBetweenChecks == 0 || game->frames == static_cast<int>(frames.size())) {
                    recorded.checks.push_back({game->frames, digests.back().back()});
                }
            }
            recording.games.push_back(std::move(recorded));
        }
        formerFormat = recording;
        formerFormat.format = 1;
        formerFormat.version.clear();
        for (RecordedGame& game : formerFormat.games) {
            game.start.reset();
            game.checks.clear();
        }
    }

    GameServices services() { return GameServices{textures, sounds, texts, nullptr, random}; }

    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    Random random;
    Recording recording;
    Recording formerFormat; // the same without starts and checks
    // digests[g][f]: after frame f (0 at set-up) of game g + 1, played straight through.
    std::vector<std::vector<std::uint64_t>> digests;
};

TEST_F(WatchedRunModel, EveryWayToAFrameReachesItsStateAndDrawsIt) {
    struct Case {
        const char* way;
        std::function<void(WatchedRun&)> before; // from game 1 just started, undrawn
        int to;                                  // the frame then sought, drawn
        int game;
        int frame;           // where it lands
        bool byTime = false; // seek the frame on screen at the time of frame `to`
        bool formerFormat = false;
    };
    const auto nothing = [](WatchedRun&) {};
    const auto at = [](int frame) { return [frame](WatchedRun& r) { r.seek(frame, nullptr); }; };
    const int snapshot = WatchedRun::kSnapshotEvery;
    const std::vector<Case> cases = {
        {"the first frame", nothing, 1, 1, 1},
        {"before the first frame", nothing, -5, 1, 1},
        {"the last frame", nothing, 240, 1, 240},
        {"past the last frame", nothing, 9999, 1, 240},
        {"back onto a snapshot's frame", at(200), snapshot, 1, snapshot},
        {"back to just past a snapshot", at(200), snapshot + 1, 1, snapshot + 1},
        {"back to just before a snapshot", at(200), snapshot - 1, 1, snapshot - 1},
        {"back from the last frame to the first", at(240), 1, 1, 1},
        {"forward onto a snapshot's frame", at(50), snapshot, 1, snapshot},
        {"the frame in hand again", at(130), 130, 1, 130},
        {"frames of equal times, by time", at(200), 102, 1, 104, true},
        {"across a game's end, to the next game at once",
         [](WatchedRun& r) {
             r.seek(130, nullptr);
             r.startGame(2);
         },
         60, 2, 60},
        {"two games on at once, to the last frame",
         [](WatchedRun& r) {
             r.seek(10, nullptr);
             r.startGame(3);
         },
         150, 3, 150},
        {"back within a game started at once",
         [](WatchedRun& r) {
             r.startGame(2);
             r.seek(180, nullptr);
         },
         61, 2, 61},
        {"the next game once this one is played out",
         [](WatchedRun& r) {
             r.runToEnd();
             r.startGame(2);
         },
         1, 2, 1},
        {"the former format: the next game once this one is played out",
         [](WatchedRun& r) {
             r.runToEnd();
             r.startGame(2);
         },
         100, 2, 100, false, true},
    };
    sf::RenderTexture picture;
    ASSERT_TRUE(picture.create(320, 200));
    const sf::Color unpainted = sf::Color::Magenta;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        RunCounters{}.restore(random);
        WatchedRun run(c.formerFormat ? formerFormat : recording, services());
        run.startGame(1);
        c.before(run);
        picture.clear(unpainted);
        run.seek(c.byTime ? run.frameAt(run.timeOf(c.to)) : c.to, &picture);
        EXPECT_EQ(run.number(), c.game);
        EXPECT_EQ(run.game().frames, c.frame);
        EXPECT_EQ(gameDigest(run.game()),
                  digests[static_cast<std::size_t>(c.game - 1)][static_cast<std::size_t>(c.frame)])
            << "not the state of that frame played straight through";
        picture.display();
        EXPECT_NE(picture.getTexture().copyToImage().getPixel(160, 100), unpainted)
            << "the frame landed on is not drawn";
    }
}

TEST_F(WatchedRunModel, TheFrameOnScreenIsTheLatestNotPastTheTime) {
    WatchedRun run(recording, services());
    run.startGame(1);
    const sf::Time second = run.timeOf(2);
    const struct {
        const char* time;
        sf::Time at;
        int frame;
    } cases[] = {
        {"the game's start", sf::Time::Zero, 1},
        {"before the game's start", sf::microseconds(-1), 1},
        {"the first frame's time", run.timeOf(1), 1},
        {"just before the second frame's", second - sf::microseconds(1), 1},
        {"the second frame's", second, 2},
        {"a time five frames share", run.timeOf(100), 104},
        {"a snapshot's frame's time", run.timeOf(WatchedRun::kSnapshotEvery), WatchedRun::kSnapshotEvery},
        {"the last frame's time", run.timeOf(240), 240},
        {"past the last frame", run.timeOf(240) + sf::seconds(60), 240},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run.frameAt(c.at), c.frame) << c.time;
    }
    EXPECT_EQ(run.timeOf(0), sf::Time::Zero);
}

// Page Up goes to the game before in a game's first 3 s, later to the start of this
// one, as Home does. A game the recording does not say where it began (the former
// format) is reached by playing the ones before it, a slice at a time.
TEST_F(WatchedRunModel, PageUpAndHomeLandOnTheFirstFrameOfTheirGame) {
    WatchedRun probe(recording, services());
    probe.startGame(2);
    // Game 2's times are all apart: its last frame before 3 s, and the next.
    const int before3s = probe.frameAt(sf::microseconds(kRestartMicroseconds - 1));
    ASSERT_LT(probe.timeOf(before3s), sf::microseconds(kRestartMicroseconds));
    ASSERT_GE(probe.timeOf(before3s + 1), sf::microseconds(kRestartMicroseconds));

    struct Case {
        const char* what;
        bool home; // else Page Up
        int game;
        int frame; // where the viewer stands
        int lands; // on frame 1 of this game
        bool formerFormat = false;
    };
    const std::vector<Case> cases = {
        {"Home, in the middle of a game", true, 2, 150, 2},
        {"Home, at the end of a game played out", true, 1, 240, 1},
        {"Home, at the first frame", true, 3, 1, 3},
        {"Page Up in the first seconds", false, 2, before3s, 1},
        {"Page Up at 3 s", false, 2, before3s + 1, 2},
        {"Page Up at the end of a game", false, 2, 200, 2},
        {"Page Up in the first game", false, 1, 5, 1},
        {"Page Up back two games, from where each began", false, 3, 1, 2},
        {"Page Up in the former format: game 1 played out first", false, 3, 1, 2, true},
        {"Page Up in the former format, to the first game", false, 2, 1, 1, true},
    };
    const SliceClock clock = [now = sf::Time::Zero]() mutable { return now += sf::milliseconds(1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunCounters{}.restore(random);
        WatchedRun run(c.formerFormat ? formerFormat : recording, services());
        // Where the viewer stands, reached as it reaches games: in order.
        for (int game = 1; game <= c.game; ++game) {
            run.startGame(game);
            if (game < c.game) {
                run.runToEnd();
            }
        }
        run.seek(c.frame, nullptr);

        const auto [kind, target] = c.home ? std::pair{WatchJump::Kind::ToFrame, 1} : previousGameJump(run);
        WatchJump jump(run, kind, target);
        int slices = 1;
        while (!jump.runSlice(clock)) {
            ++slices;
            ASSERT_LT(slices, 10000) << "the jump does not come any further";
        }
        run.step(nullptr); // the frame it lands on, which the viewer draws
        EXPECT_EQ(run.number(), c.lands);
        EXPECT_EQ(run.game().frames, 1);
        EXPECT_EQ(gameDigest(run.game()), digests[static_cast<std::size_t>(c.lands - 1)][1])
            << "not the state of that frame played straight through";
        if (c.formerFormat && c.lands > 1) {
            EXPECT_GT(slices, 1) << "the games before were played in one go";
        }
    }
}

} // namespace
