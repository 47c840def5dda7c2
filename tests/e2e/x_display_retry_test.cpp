// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Programs start although the X server refuses connections now and then, as a busy one
// does: each opens its display through its own retrying XOpenDisplay. A preloaded
// stand-in (tests/platform/refusing_x_open.cpp) refuses a given number of attempts of
// every opening and writes each attempt to a log, so the retries are seen, not guessed.
#include "support/test_paths.h"
#include "support/x11_session.h"
#include "support/x_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

const std::string kSfmlGaveUp = "Failed to open X11 display";

std::map<std::string, int> attemptCounts(const std::string& logPath) {
    std::map<std::string, int> counts;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);)
        ++counts[line];
    return counts;
}

// The environment that puts the refusing stand-in between the program and Xlib.
std::map<std::string, std::string> refusingEnvironment(long refusals, const std::string& logPath,
                                                       const std::string& tmp) {
    // AddressSanitizer wants its runtime loaded first; a preloaded library comes earlier.
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {{"LD_PRELOAD", OSTRAVEL_REFUSING_X_OPEN},
            {"OSTRAVEL_TEST_X_REFUSALS", std::to_string(refusals)},
            {"OSTRAVEL_TEST_X_OPEN_LOG", logPath},
            {"ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0"},
            {"TMPDIR", tmp}};
}

std::string writeTwoFrameScript(const support::TempDir& dir) {
    const std::string path = dir.path() + "/two-frames.txt";
    std::ofstream(path) << "wait 2\nstate\n";
    return path;
}

// Keeps every core spinning while it lives.
class BusyMachine {
public:
    BusyMachine() {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            spinners_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (busy_.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyMachine() {
        busy_ = false;
        for (auto& spinner : spinners_)
            spinner.join();
    }

private:
    std::atomic<bool> busy_{true};
    std::vector<std::thread> spinners_;
};

} // namespace

// Three refusals before every opening: the display check's, SFML's and any other.
TEST(XDisplayRefusals, ProgramsStartThroughRefusedConnections) {
    support::TempDir work;
    const std::string script = writeTwoFrameScript(work);
    struct Case {
        std::string name;
        std::string program;
        std::vector<std::string> args;
        bool hasWindow;     // the game: wait for its window and close it
        int fewestOpenings; // the display check's and SFML's, for the game and the tool
    };
    const std::vector<Case> cases = {
        {"the game", support::binDir() + "/ostravel", {}, true, 2},
        {"the replay tool", support::binDir() + "/ostravel-replay", {script, work.path() + "/shots"}, false, 2},
        {"a test program", support::binDir() + "/tests/test_actors_enemy_test", {"--gtest_brief=1"}, false, 1},
    };
    constexpr long kRefusals = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir tmp;
        const std::string log = work.path() + "/" + std::to_string(&c - cases.data()) + ".log";
        support::GameProcess program(c.program, c.args, refusingEnvironment(kRefusals, log, tmp.path()));
        if (c.hasWindow) {
            support::X11Session x;
            std::optional<support::Window> window;
            support::waitUntil(
                [&] {
                    window = x.waitForWindow("Ostravel", 0ms);
                    return window || !program.running();
                },
                60s);
            ASSERT_TRUE(window) << program.stderrText();
            x.requestClose(*window);
        }
        const auto status = program.waitExit(120s);
        ASSERT_TRUE(status) << c.name << " did not end";
        const std::string err = program.stderrText();
        EXPECT_EQ(*status, 0) << err;
        EXPECT_EQ(err.find(kSfmlGaveUp), std::string::npos) << err;
        const auto counts = attemptCounts(log);
        const int opened = counts.count("opened") ? counts.at("opened") : 0;
        const int refused = counts.count("refused") ? counts.at("refused") : 0;
        EXPECT_GE(opened, c.fewestOpenings) << "the stand-in was not in the way of every opening";
        EXPECT_EQ(refused, kRefusals * opened) << "every opening went through the refusals";
        EXPECT_EQ(counts.count("failed"), 0u);
        EXPECT_TRUE(tmp.entries().empty());
    }
}

// A display that never answers, and an address where no server listens: the game still
// reports it in its one line with status 1, after about a second of tries at most.
TEST(XDisplayRefusals, ADisplayThatNeverOpensIsReportedAfterFewTries) {
    struct Case {
        std::string name;
        std::string display; // empty: the test's own display
        long refusals;
        int fewestAttempts, mostAttempts;
    };
    const std::vector<Case> cases = {
        {"a server that refuses every connection", "", 1000000, 10, 30},
        {"no server at the address", ":987", 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir work, tmp;
        const std::string log = work.path() + "/attempts.log";
        auto env = refusingEnvironment(c.refusals, log, tmp.path());
        if (!c.display.empty())
            env["DISPLAY"] = c.display;
        support::GameProcess game(support::binDir() + "/ostravel", {}, env);
        const auto status = game.waitExit(30s);
        ASSERT_TRUE(status) << "the game kept trying";
        EXPECT_EQ(*status, 1);
        const std::string err = game.stderrText();
        EXPECT_EQ(support::lastLine(err).rfind("ostravel: cannot connect to the X display", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        const auto counts = attemptCounts(log);
        int attempts = 0;
        for (const auto& [what, count] : counts)
            attempts += count;
        EXPECT_EQ(counts.count("opened"), 0u);
        EXPECT_GE(attempts, c.fewestAttempts);
        EXPECT_LE(attempts, c.mostAttempts);
        EXPECT_TRUE(tmp.entries().empty());
    }
}

// The way the suite and CI run: many programs open the display one after another while
// both cores are busy, and not one of them is turned away at start.
TEST(XDisplayRefusals, ManyProgramsBackToBackOnABusyMachineAllStart) {
    const BusyMachine busy;
    support::TempDir work;
    const std::string script = writeTwoFrameScript(work);
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        // Two at a time, so their connections also meet at the server.
        std::vector<std::unique_ptr<support::GameProcess>> pair;
        for (int i = 0; i < 2; ++i)
            pair.push_back(std::make_unique<support::GameProcess>(
                support::binDir() + "/ostravel-replay",
                std::vector<std::string>{script, work.path() + "/shots" + std::to_string(i)},
                std::map<std::string, std::string>{}));
        for (auto& program : pair) {
            const auto status = program->waitExit(120s);
            ASSERT_TRUE(status) << "round " << round;
            const std::string err = program->stderrText();
            EXPECT_EQ(*status, 0) << "round " << round << ": " << err;
            EXPECT_EQ(err.find(kSfmlGaveUp), std::string::npos) << err;
        }
    }
}

// The helper programs the tests run, xdotool here, give up at the first refusal; the test
// support runs them again, for about a second, and only when a refusal was the reason.
TEST(XDisplayRefusals, HelperProgramsAreRunAgainOnlyWhenRefused) {
    struct Case {
        std::string name;
        std::string args;
        long refusalsInAll; // refusals shared by every run of the helper
        bool succeeds;
        int fewestAttempts, mostAttempts;
    };
    const std::vector<Case> cases = {
        {"refused twice, then it runs", "getmouselocation", 2, true, 3, 3},
        {"refused every time", "getmouselocation", 1000000, false, 10, 30},
        {"failing for a reason of its own", "getwindowname 12345", 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir work;
        const std::string log = work.path() + "/attempts.log";
        std::string command;
        for (const auto& [name, value] : refusingEnvironment(0, log, work.path()))
            command += name + "='" + value + "' ";
        command += "OSTRAVEL_TEST_X_REFUSALS_IN_ALL=" + std::to_string(c.refusalsInAll) + " xdotool " + c.args;
        const support::CommandResult result = support::runXCommand(command);
        EXPECT_EQ(result.status == 0, c.succeeds) << result.output;
        int attempts = 0;
        for (const auto& [what, count] : attemptCounts(log))
            attempts += count;
        EXPECT_GE(attempts, c.fewestAttempts) << result.output;
        EXPECT_LE(attempts, c.mostAttempts) << result.output;
    }
}
