// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music's temporary file against a read-only temporary directory: the game says
// why in one line on standard error and plays without music, leaving the directory empty. Root may
// write anywhere, so as root the directory is a read-only file system of its own; where
// mounting is not allowed either, the case skips and CTest reports it as skipped.
#include "support/tmpdir_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace support = Torv::Test;

TEST(TemporaryDirectory, ReadOnlyDirectoryIsReportedAndTheGamePlaysSilently) {
    support::SmallFileSystem readOnly("ro,size=1m");
    if (!readOnly.mounted() && geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere and mounting is not allowed here";
    support::TempDir plain;
    const std::string dir = readOnly.mounted() ? readOnly.path() : plain.path();
    if (!readOnly.mounted())
        chmod(dir.c_str(), 0500);
    EXPECT_TRUE(support::playsSilently(dir, readOnly.mounted() ? "Read-only file system" : "Permission denied"));
    chmod(dir.c_str(), 0700);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}
