// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The X server going away under a running game, as when the desktop session ends: the
// game says so, ends with status 1 instead of a crash, and leaves no music file.
#include "support/player_game.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {} // namespace

TEST(DisplayLost, TheServerGoingAwayEndsTheGameCleanly) {
    for (int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE("X server stopped with signal " + std::to_string(sig));
        const int display = support::freeDisplayNumber(150);
        ASSERT_GE(display, 0);
        const std::string name = ":" + std::to_string(display);
        support::GameProcess server("/usr/bin/Xvfb", {name, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
        ASSERT_TRUE(support::waitUntil(
            [&] { return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display)); }, 20s));

        support::TempDir tmp;
        const auto started = support::startAsPlayer(tmp, {{"DISPLAY", name}});
        support::GameProcess& game = *started;
        // The music file is written before the window opens; give the window time to come.
        ASSERT_TRUE(support::waitUntil([&] { return tmp.entries().size() == 1; }, 30s)) << game.stderrText();
        support::sleepFor(3s);
        ASSERT_TRUE(game.running()) << game.stderrText();

        server.signal(sig);
        const auto status = game.waitExit(30s);
        ASSERT_TRUE(status) << "the game outlived its display";
        EXPECT_EQ(*status, 1) << game.stderrText();
        EXPECT_EQ(support::lastLine(game.stderrText()), "ostravel: lost the connection to the X display")
            << game.stderrText();
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
        server.waitExit(10s);
        // Killed outright, the server cannot take its socket and lock file with it: they
        // are this test's own, so they go here.
        std::filesystem::remove("/tmp/.X11-unix/X" + std::to_string(display));
        std::filesystem::remove("/tmp/.X" + std::to_string(display) + "-lock");
    }
}
