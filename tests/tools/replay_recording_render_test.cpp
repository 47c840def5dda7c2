// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The replay tool on recordings it cannot play as they are: a malformed or truncated
// file is refused with its line number and status 2 before any window opens; a
// recording of a newer format says so; and a recording the game does not follow
// (made by another version) is stopped with a plain message, never a crash.
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

using ToolRun = support::ProgramRun;

class RecordingTool : public ::testing::Test {
protected:
    ToolRun replay(const std::string& recording, const std::vector<std::string>& extra = {},
                   const std::map<std::string, std::string>& env = {}) {
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << recording;
        std::vector<std::string> args = extra;
        args.push_back(path());
        args.push_back(dir.path() + "/out");
        return support::runProgram(support::binDir() + "/ostravel-replay", args, env, dir.path() + "/stdout.txt", 120s);
    }
    std::string path() const { return dir.path() + "/run.rec"; }

    support::TempDir dir;
};

const std::string kGame = "ostravel-recording 1\ngame 1\n0 16000\n";

TEST_F(RecordingTool, AMalformedRecordingIsRefusedWithItsLineNumberBeforeAWindow) {
    struct Case {
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"ostravel-recording 1", ": line 1: the recording ends inside its version line"},
        {"ostravel-recording x\n", ": line 1: not an Ostravel recording"},
        {kGame + "40 15000\n", ": line 4: the game time goes back"},
        {kGame + "game 3\n", ": line 4: expected \"game 2\""},
        {kGame + "40\n0 17000\n", ": line 4: expected a frame"},
        {kGame + "8000 17000\n", ": line 4: unknown actions 8000"},
        {"ostravel-recording 3\ngame 1\n", ": line 1: this recording is of format 3, newer than this program reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No display at all: the file is judged before the tool needs one.
        const ToolRun r = replay(c.text, {}, {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.rfind("ostravel-replay: " + path() + c.says, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(RecordingTool, BadOptionsAreRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--shot-every"},
                                                                                      {"--shot-every", "0"},
                                                                                      {"--state-every", "-3"},
                                                                                      {"--state-every", "x"},
                                                                                      {"--frames", "3"},
                                                                                      {"--game"},
                                                                                      {"--game", "0"},
                                                                                      {"--game", "x"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun r = replay(kGame, args, {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.rfind("ostravel-replay: ", 0), 0u) << r.err;
    }
    // The every-N options and the first game belong to recordings; a script says
    // itself where to shoot.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--state-every", "5"}, {"--game", "2"}}) {
        const ToolRun script = replay("wait 3\n", args, {{"DISPLAY", ""}});
        EXPECT_EQ(script.status, 2) << script.err;
    }
    // A game the recording does not hold.
    const ToolRun past = replay(kGame, {"--game", "2"}, {{"DISPLAY", ""}});
    EXPECT_EQ(past.status, 2) << past.err;
    EXPECT_EQ(past.err, "ostravel-replay: " + path() + " holds 1 game, no game 2\n");
    // A game begun and not played holds nothing to replay: a recording of that alone is
    // refused as one of no game, and a last one so is no game to start from.
    const std::vector<std::pair<std::string, std::string>> unplayed = {
        {"ostravel-recording 1\n", " holds 0 games, no game 1\n"},
        {"ostravel-recording 1\ngame 1\n", " holds 0 games, no game 1\n"},
        {"ostravel-recording 2\nversion ostravel 1.0.0\ngame 1 random 1 demon-id 0 effect-id 0\n",
         " holds 0 games, no game 1\n"},
    };
    for (const auto& [text, says] : unplayed) {
        const ToolRun r = replay(text, {}, {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_EQ(r.err, "ostravel-replay: " + path() + says) << text;
    }
    const ToolRun unplayedLast = replay(kGame + "game 2\n", {"--game", "2"}, {{"DISPLAY", ""}});
    EXPECT_EQ(unplayedLast.err, "ostravel-replay: " + path() + " holds 1 game, no game 2\n");
}

TEST_F(RecordingTool, ARecordingTheGameDoesNotFollowIsStoppedWithAMessage) {
    struct Case {
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases = {
        // The recorded game 1 ended after one frame, but nothing ends a game there.
        {kGame + "game 2\n0 16000\n", "game 1 goes on past frame 1, where the recording ends it"},
        // Giving up ends the game in its first frame, yet the recording goes on.
        {"ostravel-recording 1\ngame 1\n800 16000\n0 32000\n", "game 1 ended at frame 1, but the recording goes on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ToolRun r = replay(c.text);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("does not replay as it was recorded"), std::string::npos) << r.err;
    }
}

TEST_F(RecordingTool, AGiveUpRecordedEndsTheGameAndTheReplayStopsThere) {
    // Two frames of walking right, then giving up, then the next game's first frame.
    const ToolRun r = replay("ostravel-recording 1\ngame 1\n40 16000\n40 33000\n800 50000\ngame 2\n0 16000\n",
                             {"--state-every", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("state game=1 frame=1 ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nstate game=1 frame=2 won=0 lost=0 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nstate game=1 frame=3 won=0 lost=1 "), std::string::npos) << r.out;
    EXPECT_EQ(support::lastLine(r.out).rfind("state game=2 frame=1 won=0 lost=0 ", 0), 0u) << r.out;
}

TEST_F(RecordingTool, ARunCutByAPowerCutPlaysToItsLastWholeFrame) {
    // A real run of three games, cut after the second game's 4th frame, with the block
    // of zeros a power cut leaves there, or after a line cut off.
    std::ifstream file(support::sourceDir() + "/tests/replay/data/three-games-format-1.rec", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t cut = whole.find("\ngame 2\n");
    ASSERT_NE(cut, std::string::npos);
    for (int line = 0; line < 5; ++line) {
        cut = whole.find('\n', cut + 1);
    }
    ASSERT_NE(cut, std::string::npos);
    for (const std::string& tail : {std::string(4096, '\0'), "0 2" + std::string(4096, '\0')}) {
        SCOPED_TRACE(tail.size());
        const ToolRun r = replay(whole.substr(0, cut + 1) + tail, {"--state-every", "1"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(support::lastLine(r.out).rfind("state game=2 frame=4 ", 0), 0u) << support::lastLine(r.out);
    }
}

} // namespace
