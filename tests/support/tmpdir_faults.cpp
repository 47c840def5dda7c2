// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/tmpdir_faults.h"

#include "support/player_game.h"

#include <sys/mount.h>

namespace Torv::Test {

SmallFileSystem::SmallFileSystem(const std::string& options) {
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_)
        ::umount2(dir_.path().c_str(), MNT_DETACH);
}

GameFailure runWithTmpdir(const std::string& dir) {
    GameProcess game(gameProgram(), {}, {{"TMPDIR", dir}});
    const auto status = game.waitExit(std::chrono::seconds(60));
    return {status.value_or(-1), game.stderrText()};
}

::testing::AssertionResult failsClearly(const GameFailure& failure, const std::string& dir, const std::string& reason) {
    std::string problems;
    if (failure.status != 1)
        problems += "status " + std::to_string(failure.status) + ", not 1\n";
    if (lastLine(failure.err) != "ostravel: Could not open file")
        problems += "the last line is not the music store's message\n";
    if (failure.err.find("ostravel: cannot write the music to a temporary file in " + dir + ": " + reason) ==
        std::string::npos)
        problems += "no line names the directory and why (" + reason + ")\n";
    if (!problems.empty())
        return ::testing::AssertionFailure() << problems << "standard error:\n" << failure.err;
    return ::testing::AssertionSuccess();
}

} // namespace Torv::Test
