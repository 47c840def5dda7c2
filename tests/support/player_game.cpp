// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/player_game.h"

#include "support/test_paths.h"

namespace Torv::Test {

// Starts the game with a temporary directory the test can look into, and judges how it ended.
// openGame() must succeed before a test uses game or window, as both are empty until then.
// endsCleanly() only waits: a game still running after the time given stays alive until its
// GameProcess is destroyed.
std::string gameProgram() {
    return binDir() + "/ostravel";
}

std::unique_ptr<GameProcess> startAsPlayer(const TempDir& tmp, const std::map<std::string, std::string>& env,
                                           const std::string& program, const std::vector<std::string>& args) {
    std::map<std::string, std::string> all = env;
    // Set after env is copied, so a TMPDIR in env cannot replace the directory that endsCleanly()
    // looks into.
    all["TMPDIR"] = tmp.path();
    return std::make_unique<GameProcess>(program, args, all);
}

::testing::AssertionResult endsCleanly(GameProcess& game, const TempDir& tmp, std::chrono::milliseconds within) {
    const auto status = game.waitExit(within);
    if (!status)
        return ::testing::AssertionFailure() << "the game did not end within " << within.count() << " ms; stderr:\n"
                                             << game.stderrText();
    // Both are told when both went wrong.
    std::string problems;
    if (*status != 0)
        problems += "the game ended with status " + std::to_string(*status) + "; stderr:\n" + game.stderrText();
    const std::vector<std::string> left = tmp.entries();
    // Only the first entry found is named, in whatever order the directory lists them.
    if (!left.empty())
        problems += (problems.empty() ? "" : "\n") + std::string("left in TMPDIR: ") + left.front();
    if (!problems.empty())
        return ::testing::AssertionFailure() << problems;
    return ::testing::AssertionSuccess();
}

void PlayerGameTest::openGame(const std::map<std::string, std::string>& env) {
    game = startAsPlayer(tmp, env);
    const auto found = x.waitForWindow("Ostravel", std::chrono::seconds(30));
    ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << game->stderrText();
    window = *found;
}

// Valid only while a test runs; outside one, current_test_info() is null.
std::string PlayerGameTest::testName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

} // namespace Torv::Test
