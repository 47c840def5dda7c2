// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game against a temporary directory it cannot use: a small file system of its
// own to make one read-only or full, and the failure a player must see.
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

struct GameFailure {
    int status;
    std::string err;
};

// Runs the game with TMPDIR=`dir`; it must end by itself (status -1 if it does not).
GameFailure runWithTmpdir(const std::string& dir);

// Whether the game ended with status 1, its last line the music store's message, and
// the line before naming the directory and `reason`, why the file could not be written.
::testing::AssertionResult failsClearly(const GameFailure& failure, const std::string& dir, const std::string& reason);

} // namespace Torv::Test
