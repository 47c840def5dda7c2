// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A kept run against a read-only folder of recordings: the game says so on one line,
// naming the file and the reason, plays on unrecorded, ends with status 0 and leaves
// the folder as it was. Root may write anywhere, so as root the folder lies on a file
// system of its own remounted read-only; where mounting is not allowed either, the case
// skips and CTest reports it as skipped.
#include "support/kept_run.h"
#include "support/tmpdir_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RecordingFaults : public support::KeptRunTest {};

TEST_F(RecordingFaults, AReadOnlyFolderCostsTheRecordingNotTheGame) {
    support::SmallFileSystem small("size=1m");
    if (!small.mounted() && geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere and mounting is not allowed here";
    support::TempDir plain;
    const std::string stateHome = small.mounted() ? small.path() : plain.path();
    const std::string folder = support::keptFolder(stateHome);
    fs::create_directories(folder);
    if (small.mounted()) {
        ASSERT_EQ(::mount("tmpfs", small.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    } else {
        ::chmod(folder.c_str(), 0500);
    }

    ASSERT_NO_FATAL_FAILURE(start(stateHome));
    support::keyDown("Right");
    support::sleepFor(700ms);
    support::keyUp("Right");
    ASSERT_NO_FATAL_FAILURE(quit());
    ::chmod(folder.c_str(), 0700);

    const std::vector<std::string> lines = support::recordingLines(err());
    ASSERT_EQ(lines.size(), 1u) << err();
    const std::string prefix = "ostravel: cannot record to " + folder + "/";
    const std::string suffix = std::string(".ostravel-recording: ") +
                               (small.mounted() ? "Read-only file system" : "Permission denied") +
                               "; the game goes on without recording";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].size() >= suffix.size() ? lines[0].substr(lines[0].size() - suffix.size()) : "", suffix)
        << lines[0];
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(support::lastLine(game->stdoutText()).rfind("state game=1 frame=", 0), 0u) << game->stdoutText();
}

} // namespace
