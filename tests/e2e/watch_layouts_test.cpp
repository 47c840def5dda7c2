// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's + and . on a German and a French keyboard layout, on an X display of
// the test's own (a layout set on the shared one would change the keys of every test
// running beside it): the keys are sent by their key codes, so they type + and . only
// through the layout in force. On the German layout + is a key of its own, unshifted;
// on the French one . is Shift and the key that types ;. Each doubles the speed or
// steps one frame, as the viewer's line and its state say.
#include "recording/recording.h"
#include "support/player_game.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"
#include "support/x_command.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

int frameOf(const std::string& state) {
    std::smatch match;
    return std::regex_search(state, match, std::regex("^state game=1 frame=([0-9]+) ")) ? std::stoi(match[1]) : -1;
}

class WatchLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int display = support::freeDisplayNumber(160);
        ASSERT_GE(display, 0);
        name_ = new std::string(":" + std::to_string(display));
        // Kept from resetting when its last client goes: a reset puts back the US layout.
        server_ = new support::GameProcess(
            "/usr/bin/Xvfb", {*name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, {});
        ASSERT_TRUE(support::waitUntil(
            [&] { return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display)); }, 20s))
            << server_->stderrText();
        // Everything this program starts, xdotool included, goes to that display.
        ::setenv("DISPLAY", name_->c_str(), 1);
    }
    static void TearDownTestSuite() {
        // Asked to end, the server takes its socket and lock file with it.
        server_->signal(SIGTERM);
        server_->waitExit(10s);
        delete server_;
        delete name_;
    }

    void SetUp() override {
        // A minute of a game where nothing is pressed, at the game's 60 frames a second.
        recording_ = scratch.path() + "/still.rec";
        std::ofstream out(recording_, std::ios::binary);
        out << "ostravel-recording 1\ngame 1\n";
        for (int frame = 1; frame <= 3600; ++frame) {
            out << Torv::frameLine(0, sf::microseconds(frame * 1000000LL / 60)) << '\n';
        }
    }

    void useLayout(const std::string& layout) {
        const support::CommandResult set = support::runXCommand("setxkbmap " + layout);
        ASSERT_EQ(set.status, 0) << set.output;
        const support::CommandResult query = support::runXCommand("setxkbmap -query");
        ASSERT_TRUE(std::regex_search(query.output, std::regex("layout: +" + layout + "\n"))) << query.output;
    }

    void watch() {
        viewer = std::make_unique<support::ProgramWithOutput>(
            support::binDir() + "/ostravel", std::vector<std::string>{"--watch", recording_, "--print-state"},
            std::map<std::string, std::string>{{"TMPDIR", tmp.path()}, {"DISPLAY", *name_}},
            scratch.path() + "/watched.txt");
        // A connection of this test's own, closed before its display goes.
        support::X11Session x;
        ASSERT_TRUE(x.waitForWindow("Ostravel", 30s))
            << "the viewer's window did not appear: " << viewer->process().stderrText();
    }

    // Sends `keys` (xdotool key names or key codes) and returns the viewer's line and
    // the state it printed after.
    std::pair<std::string, std::string> press(const std::string& keys) {
        const auto answers = [&] {
            const std::vector<std::string> lines = support::linesOf(viewer->stdoutText());
            const std::string text = viewer->stdoutText();
            std::size_t n = 0;
            for (const std::string& line : lines) {
                n += line.rfind("watch ", 0) == 0 ? 1 : 0;
            }
            // Counted once the state after the last one is whole.
            return text.empty() || text.back() != '\n' || frameOf(lines.back()) < 0 ? 0 : n;
        };
        const std::size_t before = answers();
        const support::CommandResult sent = support::runXCommand("xdotool key " + keys);
        EXPECT_EQ(sent.status, 0) << sent.output;
        if (!support::waitUntil([&] { return answers() > before; }, 30s)) {
            ADD_FAILURE() << "the viewer did not answer " << keys << ": " << viewer->process().stderrText();
            return {};
        }
        const std::vector<std::string> lines = support::linesOf(viewer->stdoutText());
        return {lines[lines.size() - 2], lines.back()};
    }

    static std::string* name_;
    static support::GameProcess* server_;
    support::TempDir scratch;
    support::TempDir tmp;
    std::string recording_;
    std::unique_ptr<support::ProgramWithOutput> viewer;
};

std::string* WatchLayouts::name_ = nullptr;
support::GameProcess* WatchLayouts::server_ = nullptr;

TEST_F(WatchLayouts, PlusAndPeriodActByWhatTheyTypeOnAGermanAndAFrenchLayout) {
    struct Case {
        std::string layout;
        std::string plus;   // the key codes that type + there
        std::string period; // and .
    };
    // 35 is the key right of P, 59 the one right of M on a French keyboard, 60 the next.
    const std::vector<Case> cases = {
        {"de", "35", "60"},
        {"fr", "shift+21", "shift+59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        useLayout(c.layout);
        watch();
        auto [line, state] = press("space");
        EXPECT_NE(line.find("  x1  paused"), std::string::npos) << line;
        // Space may come before the first frame is due: paused at frame 0 is as good.
        const int paused = frameOf(state);
        ASSERT_GE(paused, 0) << state;

        std::tie(line, state) = press(c.plus);
        EXPECT_NE(line.find("  x2  paused"), std::string::npos) << line;
        EXPECT_EQ(frameOf(state), paused);
        std::tie(line, state) = press(c.period);
        EXPECT_EQ(frameOf(state), paused + 1) << line;
        std::tie(line, state) = press(c.period);
        EXPECT_EQ(frameOf(state), paused + 2) << line;

        support::runXCommand("xdotool key Escape");
        EXPECT_TRUE(support::endsCleanly(viewer->process(), tmp, 20s));
    }
}

} // namespace
