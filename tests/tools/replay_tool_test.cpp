// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The replay tool as a program: its exit codes, its printed state and its screenshots.
#include "support/test_paths.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the ostravel-replay program through the shell and judges it by its exit code, its two
// output streams and the files it leaves. Each test has a directory of its own, emptied before the
// test starts. Every run there overwrites the same script and stream files, while a recording
// stays, so one test can record a run and then replay it. What a run printed is read into memory
// before the next one starts, so earlier results can still be compared.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A newline at the end of the text adds no empty line, and empty text gives no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReplayTool : public ::testing::Test {
protected:
    ReplayTool() {
        dir = fs::path(Torv::Test::outputDir()) /
              ("replay_tool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Without this a run.rec left from the last time would still be there, and --record
        // refuses a file that exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // The script is written even when the arguments name a recording instead. Each argument goes
    // to the shell in single quotes, so it must not hold one itself.
    ToolRun run(const std::string& script, const std::vector<std::string>& args) {
        // The temporary stream closes at the end of this statement, so the script is written out
        // before the tool starts.
        std::ofstream(dir / "script.txt") << script;
        // OpenAL Soft's null driver lets the tool run on a machine with no sound device.
        std::string command =
            "ALSOFT_DRIVERS=null '" + (fs::path(Torv::Test::binDir()) / "ostravel-replay").string() + "'";
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        command += " >'" + (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        ToolRun result;
        // The call returns a wait status, not an exit code: on Linux an exit code of 2 comes back
        // as 512. Anything but a normal exit gives -1, which no test expects.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(dir / "stdout.txt");
        result.err = readFile(dir / "stderr.txt");
        return result;
    }

    std::string scriptPath() const { return (dir / "script.txt").string(); }
    std::string shotsPath() const { return (dir / "shots").string(); }

    fs::path dir;
};

TEST_F(ReplayTool, PlaysTheScriptPrintsStatesAndWritesTheShots) {
    const ToolRun r = run("wait 3\n"
                          "state\n"
                          "hold 2 right\n"
                          "shot walked   # the frame after the walk\n",
                          {scriptPath(), shotsPath()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One line comes from the script's own state, after frame 3, and one from the end, after 3 + 2
    // = 5 frames.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Groups are numbered by their opening brackets: 1 is the frame, 2 the repeated part of the
    // counters, 3 and 4 the two scroll values.
    const std::regex form("state game=1 frame=(\\d+) won=[01] lost=[01] health=-?\\d+\\.\\d{3} "
                          "counters=(-?\\d+,){5}-?\\d+ scroll=(-?\\d+),(-?\\d+) heroCell=\\d+,\\d+ heroLevel=-?\\d+ "
                          "demons=\\d+");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, form)) << lines[0];
    EXPECT_EQ(match[1], "3");
    EXPECT_EQ(match[3], "0");
    EXPECT_EQ(match[4], "48");
    ASSERT_TRUE(std::regex_match(lines[1], match, form)) << lines[1];
    EXPECT_EQ(match[1], "5") << "the state once more at the end";
    EXPECT_EQ(match[3], "2") << "two frames walking right";

    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(shotsPath() + "/walked.png"));
    EXPECT_EQ(shot.getSize(), sf::Vector2u(320, 200));
    // The hero stands in the middle of the view, near the light.
    int lit = 0;
    for (unsigned y = 70; y < 110; ++y) {
        for (unsigned x = 140; x < 180; ++x) {
            const sf::Color c = shot.getPixel(x, y);
            lit += (c.r + c.g + c.b > 60) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100) << "the shot shows no game";
}

TEST_F(ReplayTool, AMalformedLineIsAnErrorNamingTheLine) {
    // The blank line counts too, which makes the bad hold the third line.
    const ToolRun r = run("wait 3\n\nhold 4 jump\n", {scriptPath(), shotsPath()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("jump"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing was played";
}

// A script's run recorded as the game records a player's: the recording replays to the
// same end, drawn or not, and the script's skips are in its clock.
TEST_F(ReplayTool, RecordsAScriptsRunThatReplaysToTheSameEnd) {
    const std::string recording = (dir / "run.rec").string();
    const ToolRun played =
        run("hold 70 down\nskip 61\nwait 2\nstate\n", {"--record", recording, scriptPath(), shotsPath()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::vector<std::string> lines = linesOf(readFile(recording));
    ASSERT_GE(lines.size(), 76u);
    EXPECT_EQ(lines[0], "ostravel-recording 2");
    EXPECT_EQ(lines[2], "game 1 random 1 demon-id 1 effect-id 1");
    EXPECT_EQ(lines[3], "100 16666");
    // Frame 60, its check, frames 61 to 70, then the two frames after the skip.
    EXPECT_EQ(lines[63].rfind("check ", 0), 0u) << lines[63];
    // Frame n is stamped n/60 s in whole microseconds, rounded down: frame 70 gives 1166666. The
    // 61 skipped frames write no line but move the clock, so the next frame is at (70 + 61 + 1)/60
    // s = 2200000.
    EXPECT_EQ(lines[73], "100 1166666");
    EXPECT_EQ(lines[74], "0 2200000");
    EXPECT_EQ(lines[75], "0 2216666");
    EXPECT_EQ(lines[76].rfind("check ", 0), 0u) << "the last frame is checked";
    // Six demons at the start, one born after the first second and one after the skip.
    EXPECT_NE(played.out.find(" demons=8\n"), std::string::npos) << played.out;

    const std::string end = linesOf(played.out).back();
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--undrawn"}}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {recording, shotsPath()});
        // This empties script.txt, which the arguments do not name: the input is the recording.
        const ToolRun replayed = run("", args);
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(replayed.out, end + "\n");
    }

    // The recording is a new file: one that exists is refused and left as it was.
    const std::string before = readFile(recording);
    const ToolRun again = run("wait 1\n", {"--record", recording, scriptPath(), shotsPath()});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("ostravel-replay: "), std::string::npos) << again.err;
    EXPECT_EQ(readFile(recording), before);
    // Only a script's run is recorded.
    EXPECT_EQ(run("", {"--record", (dir / "other.rec").string(), recording, shotsPath()}).exitCode, 2);
    EXPECT_FALSE(fs::exists(dir / "other.rec"));
}

TEST_F(ReplayTool, WrongArgumentsAreUsageErrors) {
    EXPECT_EQ(run("wait 1\n", {scriptPath()}).exitCode, 2);
    EXPECT_EQ(run("wait 1\n", {(dir / "missing.txt").string(), shotsPath()}).exitCode, 2);
    // --record takes the script's path as its value, which leaves one path where the input and the
    // shots directory are both needed.
    EXPECT_EQ(run("wait 1\n", {"--record", scriptPath(), shotsPath()}).exitCode, 2);
    EXPECT_EQ(run("wait 1\n", {"--undrawn", scriptPath(), shotsPath()}).exitCode, 2) << "a script draws";
}

} // namespace
