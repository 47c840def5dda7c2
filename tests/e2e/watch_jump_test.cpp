// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A jump of minutes in the real viewer: in a recording whose clock never moves, 5 s
// ahead is its end, two million frames on, which take well over a minute to run. The
// window answers all the while: another key stops the jump where it has come (and the
// viewer says where), and Escape quits at once.
#include "support/player_game.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

constexpr int kFrames = 2000000;

// The frame of the state line that follows the viewer's last "watch" line; 0 when
// there is none yet.
int frameAfterLastKey(const std::string& printed) {
    const std::vector<std::string> lines = support::linesOf(printed);
    std::smatch match;
    for (std::size_t i = lines.size(); i-- > 1;) {
        if (lines[i - 1].rfind("watch ", 0) == 0 &&
            std::regex_search(lines[i], match, std::regex("^state game=1 frame=([0-9]+) "))) {
            return std::stoi(match[1]);
        }
    }
    return 0;
}

TEST(WatchJump, TheWindowAnswersDuringAJumpOfMinutes) {
    support::TempDir tmp, scratch;
    const std::string path = scratch.path() + "/still.rec";
    {
        std::ofstream out(path, std::ios::binary);
        out << "ostravel-recording 1\ngame 1\n";
        for (int i = 0; i < kFrames; ++i) {
            out << "0 0\n";
        }
    }
    support::ProgramWithOutput viewer(support::binDir() + "/ostravel", {"--watch", path, "--print-state"},
                                      {{"TMPDIR", tmp.path()}}, scratch.path() + "/watched.txt");
    support::X11Session& x = support::sharedSession();
    ASSERT_TRUE(x.waitForWindow("Ostravel", 60s)) << viewer.process().stderrText();

    // On to the end, and stopped on the way: the viewer says where it stopped.
    support::tapKey("Right");
    support::tapKey("space");
    ASSERT_TRUE(support::waitUntil([&] { return frameAfterLastKey(viewer.stdoutText()) > 0; }, 30s))
        << "the jump was not stopped: " << viewer.stdoutText() << viewer.process().stderrText();
    const int stopped = frameAfterLastKey(viewer.stdoutText());
    EXPECT_LT(stopped, kFrames) << viewer.stdoutText();

    // On again, and Escape: the viewer quits at once, as it does anywhere else.
    support::tapKey("Right");
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(viewer.process(), tmp, support::kEndsBeforeAnyCard))
        << viewer.process().stderrText();
}

} // namespace
