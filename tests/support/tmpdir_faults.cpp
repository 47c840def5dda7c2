// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/tmpdir_faults.h"

#include "support/player_game.h"
#include "support/x11_session.h"

#include <memory>
#include <sstream>

#include <sys/mount.h>

namespace Torv::Test {

// Mounts a tmpfs on a fresh directory, and checks how the game copes with a TMPDIR it cannot write
// its music to. playsSilently() gathers problems instead of stopping at the first, so one failure
// tells of the window, the exit status and the message together.
SmallFileSystem::SmallFileSystem(const std::string& options) {
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // This runs before dir_ is destroyed, so the directory is no longer a mount point when TempDir
    // removes it. MNT_DETACH works even while something still uses the mount.
    if (mounted_)
        ::umount2(dir_.path().c_str(), MNT_DETACH);
}

::testing::AssertionResult playsSilently(const std::string& dir, const std::string& reason, int limitBlocks) {
    using namespace std::chrono_literals;
    std::unique_ptr<GameProcess> game;
    if (limitBlocks > 0) {
        game = std::make_unique<GameProcess>(
            "/bin/sh",
            std::vector<std::string>{"-c", "ulimit -f " + std::to_string(limitBlocks) + " && exec \"$0\" \"$@\"",
                                     gameProgram()},
            std::map<std::string, std::string>{{"TMPDIR", dir}});
    } else {
        game = std::make_unique<GameProcess>(gameProgram(), std::vector<std::string>{},
                                             std::map<std::string, std::string>{{"TMPDIR", dir}});
    }
    X11Session& x = sharedSession();
    const auto window = x.waitForWindow("Ostravel", 30s);
    std::string problems;
    if (!window) {
        problems += "no window came up\n";
    } else {
        // Without a window nothing asks the game to close, so a game that keeps running also gets
        // the status "none" below.
        x.requestClose(*window);
    }
    const auto status = game->waitExit(30s);
    const std::string err = game->stderrText();
    // An empty optional compares unequal to 0, so a timeout counts as a problem too.
    if (status != 0)
        problems += "status " + (status ? std::to_string(*status) : std::string("none")) + ", not 0\n";
    const std::string line = "ostravel: cannot write the music to a temporary file in " + dir + ": " + reason +
                             "; the game plays without music\n";
    // The game's own lines; the graphics library may say more of its own.
    std::string ours;
    std::istringstream lines(err);
    // rfind from position 0 matches only at the start of the line. The kept lines are joined again
    // and compared whole, so a second line of the game's own fails the check just as a missing one
    // does.
    for (std::string each; std::getline(lines, each);)
        ours += each.rfind("ostravel: ", 0) == 0 ? each + "\n" : "";
    if (ours != line)
        problems += "the game did not say just this\n" + line;
    if (!problems.empty())
        return ::testing::AssertionFailure() << problems << "standard error:\n" << err;
    return ::testing::AssertionSuccess();
}

} // namespace Torv::Test
