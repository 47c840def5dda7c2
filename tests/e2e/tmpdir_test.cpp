// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music's temporary file against a temporary directory that is missing or full, or
// a file size limit below the music's size: the game says why in one line on standard
// error and plays without music, leaving nothing behind.
// And two games at once each keep a private file (mode 0600) and both clean up. (A
// read-only directory has a program of its own: where it cannot be made, that program
// is reported as skipped.)
#include "support/player_game.h"
#include "support/tmpdir_faults.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace support = Torv::Test;
using namespace std::chrono_literals;

TEST(TemporaryDirectory, MissingDirectoryIsReportedAndNothingIsCreated) {
    support::TempDir parent;
    const std::string dir = parent.path() + "/gone";
    EXPECT_TRUE(support::playsSilently(dir, "No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_TRUE(parent.entries().empty());
}

TEST(TemporaryDirectory, AFileThatCannotBeWrittenWholeIsRemovedAndTheGamePlaysSilently) {
    // 64 KiB holds the start of the 2 MB track and no more; so does a file size limit
    // of 1 MiB, which would end the game by its signal if the game did not ignore it.
    support::SmallFileSystem full("size=64k");
    ASSERT_TRUE(full.mounted() || geteuid() != 0) << "cannot mount a small file system";
    if (full.mounted()) {
        EXPECT_TRUE(support::playsSilently(full.path(), "No space left on device"));
        EXPECT_TRUE(full.entries().empty()) << "left: " << full.entries().front();
    }
    support::TempDir dir;
    EXPECT_TRUE(support::playsSilently(dir.path(), "File too large", 2048));
    EXPECT_TRUE(dir.entries().empty()) << "left: " << dir.entries().front();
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
