// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game against a temporary directory it cannot use: a small file system of its
// own to make one read-only or full, and what a player must see: one line that says
// why, and the game played without its music.
#include "support/processes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torv::Test {

// A small file system of its own mounted on a fresh directory, unmounted on destruction.
// Mounting needs root; `mounted()` is false where it is not allowed.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& options);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& path() const { return dir_.path(); }
    std::vector<std::string> entries() const { return dir_.entries(); }

private:
    TempDir dir_;
    bool mounted_ = false;
};

// Starts the game with TMPDIR=`dir` (under a file size limit of `limitBlocks` blocks
// of 512 bytes, set with the shell's ulimit, when not 0), waits for its window, and
// closes it as a player does. Whether the game said in one line of standard error that
// it plays without music, naming the directory and `reason`, why its copy could not be
// written; played on; and ended with status 0.
::testing::AssertionResult playsSilently(const std::string& dir, const std::string& reason, int limitBlocks = 0);

} // namespace Torv::Test
