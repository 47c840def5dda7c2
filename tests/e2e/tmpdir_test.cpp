// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music's temporary file against a temporary directory that is missing or full:
// the game says why on standard error and ends with status 1, leaving nothing behind.
// And two games at once each keep a private file (mode 0600) and both clean up. (A
// read-only directory has a program of its own: where it cannot be made, that program
// is reported as skipped.)
#include "support/player_game.h"
#include "support/tmpdir_faults.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support = Torv::Test;
using namespace std::chrono_literals;

TEST(TemporaryDirectory, MissingDirectoryIsReportedAndNothingIsCreated) {
    support::TempDir parent;
    const std::string dir = parent.path() + "/gone";
    EXPECT_TRUE(support::failsClearly(support::runWithTmpdir(dir), dir, "No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_TRUE(parent.entries().empty());
}

TEST(TemporaryDirectory, FullFileSystemIsReportedAndTheHalfFileRemoved) {
    // 64 KiB holds the start of the 2 MB track and no more.
    support::SmallFileSystem full("size=64k");
    ASSERT_TRUE(full.mounted() || geteuid() != 0) << "cannot mount a small file system";
    if (full.mounted()) {
        EXPECT_TRUE(support::failsClearly(support::runWithTmpdir(full.path()), full.path(), "No space left on device"));
        EXPECT_TRUE(full.entries().empty()) << "left: " << full.entries().front();
        return;
    }
    // Without mounting, a file-size limit makes the same short write; the game inherits
    // the limit and ignores the signal that would otherwise stop it.
    support::TempDir dir;
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const auto game = support::startAsPlayer(dir);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    const auto status = game->waitExit(60s);
    EXPECT_TRUE(support::failsClearly({status.value_or(-1), game->stderrText()}, dir.path(), "File too large"));
    EXPECT_TRUE(dir.entries().empty());
}

TEST(TemporaryDirectory, TwoGamesAtOnceEachKeepAPrivateFileAndBothCleanUp) {
    support::TempDir dir;
    support::X11Session x;
    const auto first = support::startAsPlayer(dir);
    const auto second = support::startAsPlayer(dir);
    // Two files, so two names: a game that reused a name would leave one.
    ASSERT_TRUE(support::waitUntil([&] { return dir.entries().size() == 2; }, 30s))
        << "files: " << dir.entries().size() << "\n"
        << first->stderrText() << second->stderrText();
    // Both games are up before they are asked to stop.
    ASSERT_TRUE(support::waitUntil(
        [&] { return x.waitForWindow("Ostravel", 0ms).has_value() && first->running() && second->running(); }, 30s));
    // Readable by their owner alone. (Who owns them is not checked: a file the game
    // makes always belongs to the user who runs it, here the test's own.)
    for (const std::string& name : dir.entries()) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(lstat((dir.path() + "/" + name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(name.rfind("KOR", 0), 0u);
    }
    first->signal(SIGTERM);
    second->signal(SIGTERM);
    EXPECT_EQ(first->waitExit(30s).value_or(-1), 0) << first->stderrText();
    EXPECT_EQ(second->waitExit(30s).value_or(-1), 0) << second->stderrText();
    EXPECT_TRUE(dir.entries().empty());
}
