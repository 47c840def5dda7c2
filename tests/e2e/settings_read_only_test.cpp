// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings against a config folder that cannot be written: the game says so once,
// however many changes the player makes, plays on with them in force, ends with
// status 0 and leaves the folder as it was. Root may write anywhere, so as root the
// folder lies on a file system of its own remounted read-only; where mounting is not
// allowed either, the case skips and CTest reports it as skipped.
#include "support/game_screen.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/tmpdir_faults.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(SettingsFaults, AReadOnlyConfigFolderIsSaidOnceAndTheGamePlaysOn) {
    support::SmallFileSystem small("size=1m");
    if (!small.mounted() && geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere and mounting is not allowed here";
    support::TempDir plain, tmp, scratch;
    const std::string config = small.mounted() ? small.path() : plain.path();
    if (small.mounted()) {
        ASSERT_EQ(::mount("tmpfs", small.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    } else {
        ::chmod(config.c_str(), 0500);
    }

    support::ProgramWithOutput game(
        support::binDir() + "/ostravel", {"--print-state", "--no-recording"},
        std::map<std::string, std::string>{{"TMPDIR", tmp.path()}, {"XDG_CONFIG_HOME", config}},
        scratch.path() + "/game.txt");
    support::X11Session& x = support::sharedSession();
    const auto window = x.waitForWindow("Ostravel", 30s);
    ASSERT_TRUE(window) << game.process().stderrText();
    ASSERT_TRUE(support::passTitle(x, *window)) << game.process().stderrText();
    // Two changes, two writes the folder refuses: muted now, and the window's size at
    // the end.
    support::tapKey("m");
    x.resize(*window, 700, 440);
    ASSERT_TRUE(support::waitUntil([&] { return x.grabWindow(*window).getSize() == sf::Vector2u(700, 440); }, 10s));
    support::keyDown("Right");
    support::sleepFor(500ms);
    support::keyUp("Right");
    support::tapKey("Escape");
    const auto status = game.process().waitExit(20s);
    ::chmod(config.c_str(), 0700);
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_EQ(*status, 0) << game.process().stderrText();
    EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();

    std::vector<std::string> lines;
    std::istringstream err(game.process().stderrText());
    for (std::string line; std::getline(err, line);) {
        if (line.rfind("ostravel: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 1u) << game.process().stderrText();
    const std::string prefix =
        "ostravel: cannot write " + config + "/ostravel/settings.ini: cannot make the folder " + config + "/ostravel: ";
    const std::string suffix = std::string(small.mounted() ? "Read-only file system" : "Permission denied") +
                               "; the game plays on with the settings in force";
    EXPECT_EQ(lines[0], prefix + suffix);
    EXPECT_TRUE(fs::is_empty(config));
    EXPECT_EQ(support::lastLine(game.stdoutText()).rfind("state game=1 frame=", 0), 0u) << game.stdoutText();
}

} // namespace
