// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A recorded game, end to end: the real game played with keys under its own X display
// records every frame; the replay tool plays the recording and reaches the very state
// the game printed at its end, through a give-up and into the next game. A game killed
// outright leaves a recording that replays up to its last complete frame.
#include "recording/recording.h"
#include "support/game_screen.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

using Replay = support::ProgramRun;

Replay replay(const std::vector<std::string>& args, const support::TempDir& scratch) {
    return support::runProgram(support::binDir() + "/ostravel-replay", args, {}, scratch.path() + "/replay.txt", 300s);
}

// The number of frame lines of each game of a recording.
std::vector<std::size_t> framesPerGame(const std::string& text) {
    std::vector<std::size_t> games;
    try {
        for (const Torv::RecordedGame& game : Torv::parseRecording(text).games) {
            games.push_back(game.frames.size());
        }
    } catch (const Torv::RecordingError&) {
        // Not even its first lines yet.
    }
    return games;
}

void hold(const std::string& key, std::chrono::milliseconds time) {
    support::keyDown(key);
    support::sleepFor(time);
    support::keyUp(key);
}

class Recorded : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--record", recordPath()};
        args.insert(args.end(), extra.begin(), extra.end());
        game = std::make_unique<support::ProgramWithOutput>(support::binDir() + "/ostravel", args,
                                                            std::map<std::string, std::string>{{"TMPDIR", tmp.path()}},
                                                            scratch.path() + "/game.txt");
        const auto found = x.waitForWindow("Ostravel", 20s);
        ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << game->process().stderrText();
        window = *found;
        ASSERT_TRUE(support::passTitle(x, window)) << game->process().stderrText();
    }
    std::string recordPath() const { return scratch.path() + "/run.rec"; }
    std::string shots() const { return scratch.path() + "/shots"; }

    support::TempDir tmp, scratch;
    support::X11Session x;
    std::unique_ptr<support::ProgramWithOutput> game;
    support::Window window = 0;
};

} // namespace

TEST_F(Recorded, TheReplayReachesTheStateTheGameEndedIn) {
    start({"--print-state"});
    // Walk, cast what the first world's potions give, give up; then, in the next
    // game, walk again and leave with Escape.
    hold("Right", 800ms);
    hold("Down", 1500ms);
    hold("e", 300ms);
    hold("Left", 500ms);
    hold("c", 500ms);
    const bool nextGame =
        support::waitUntil([&] { return framesPerGame(support::readText(recordPath())).size() >= 2; }, 60s);
    ASSERT_TRUE(nextGame) << "giving up did not lead to a second game";
    hold("Up", 700ms);
    support::tapKey("Escape");
    const auto status = game->process().waitExit(20s);
    ASSERT_TRUE(status);
    ASSERT_EQ(*status, 0) << game->process().stderrText();
    EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();

    // One line where game 1 ended, one for game 2 at the end of the run.
    const std::string printed = game->stdoutText();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
    const std::string played = support::lastLine(printed);
    ASSERT_EQ(played.rfind("state game=2 frame=", 0), 0u) << game->stdoutText();

    const Replay r = replay({"--state-every", "10", "--shot-every", "20", recordPath(), shots()}, scratch);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(support::lastLine(r.out), played);

    // The states and shots along the way, every 10 and 20 frames of each game.
    const std::vector<std::size_t> games = framesPerGame(support::readText(recordPath()));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_NE(played.find(" frame=" + std::to_string(games[1]) + " "), std::string::npos) << played;
    EXPECT_NE(r.out.find("state game=1 frame=10 "), std::string::npos) << r.out;
    // The first game ended given up, in the very state the game printed as it ended.
    const std::string firstEnd = game->stdoutText().substr(0, game->stdoutText().find('\n'));
    EXPECT_EQ(firstEnd.rfind("state game=1 frame=" + std::to_string(games[0]) + " won=0 lost=1 ", 0), 0u)
        << game->stdoutText();
    EXPECT_NE(r.out.find(firstEnd + "\n"), std::string::npos) << "the replay of game 1 ended elsewhere:\n" << r.out;
    std::size_t shotsTaken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots())) {
        (void)entry;
        ++shotsTaken;
    }
    EXPECT_EQ(shotsTaken, games[0] / 20 + games[1] / 20);
    EXPECT_TRUE(std::filesystem::exists(shots() + "/game1-frame000020.png"));
}

TEST_F(Recorded, AGameKilledOutrightReplaysUpToItsLastCompleteFrame) {
    start({});
    hold("Right", 1000ms);
    game->process().signal(SIGKILL);
    ASSERT_TRUE(game->process().waitExit(10s));

    // Cut the last line short, as a power cut might.
    std::string text = support::readText(recordPath());
    ASSERT_GE(text.size(), 4u);
    text.resize(text.size() - 3);
    std::ofstream(recordPath(), std::ios::trunc | std::ios::binary) << text;
    const std::vector<std::size_t> games = framesPerGame(text.substr(0, text.rfind('\n') + 1));
    ASSERT_EQ(games.size(), 1u);
    const std::size_t complete = games[0];
    ASSERT_GT(complete, 0u);

    const Replay r = replay({recordPath(), shots()}, scratch);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(support::lastLine(r.out).rfind("state game=1 frame=" + std::to_string(complete) + " ", 0), 0u) << r.out;
}

TEST_F(Recorded, CtrlCHangUpAndPoliteKillEndTheRecordingCleanly) {
    for (int sig : {SIGINT, SIGHUP, SIGTERM}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        std::filesystem::remove(recordPath());
        start({"--print-state"});
        hold("Right", 600ms);
        game->process().signal(sig);
        const auto status = game->process().waitExit(20s);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0) << game->process().stderrText();
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();

        const std::string text = support::readText(recordPath());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the recording ends inside a line";
        const Replay r = replay({recordPath(), shots()}, scratch);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(support::lastLine(r.out), support::lastLine(game->stdoutText()));
        EXPECT_EQ(support::lastLine(r.out).rfind("state game=1 frame=", 0), 0u) << r.out;
    }
}
