// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shipped game started as a player starts it, and the end a player expects of it.
// The game runs from the build with the test's environment (its X display, the null
// sound driver), a private temporary directory of its own, so that whatever it leaves
// behind can be seen, and a private state folder (GameProcess) for the runs it keeps.
#include "support/processes.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Torv::Test {

// The game's executable in the build.
std::string gameProgram();

// Starts `program` (the game unless told) with TMPDIR set to `tmp` and `env` on top of
// the test's environment (DISPLAY among them, to run it elsewhere).
std::unique_ptr<GameProcess> startAsPlayer(const TempDir& tmp, const std::map<std::string, std::string>& env = {},
                                           const std::string& program = gameProgram(),
                                           const std::vector<std::string>& args = {});

// A close, Escape or a polite kill during play ends the game at once, with no end card.
// A card runs 315 frames at 60 frames a second at most: 5.25 s, and longer on a slow
// machine. The game, once asked, ends in 0.3 to 2 s on a busy machine (measured with
// ten to twelve compilers running on two cores; once in a dozen tries 6.6 s). An exit
// that comes later than this has played a card first, or did not listen.
inline constexpr std::chrono::milliseconds kEndsBeforeAnyCard{4000};

// Waits up to `within` for the game to end, then checks what a player expects of a
// game that ended well: status 0 and nothing left in its temporary directory.
::testing::AssertionResult endsCleanly(GameProcess& game, const TempDir& tmp, std::chrono::milliseconds within);

// A test that plays the shipped game on the test's display: the game's temporary
// directory, its process and its window.
class PlayerGameTest : public ::testing::Test {
protected:
    // Starts the game as a player does (startAsPlayer) and waits for its window.
    void openGame(const std::map<std::string, std::string>& env = {});
    // The running test's name, for the pictures it keeps.
    static std::string testName();

    TempDir tmp;
    X11Session& x = sharedSession();
    std::unique_ptr<GameProcess> game;
    Window window = 0;
};

} // namespace Torv::Test
