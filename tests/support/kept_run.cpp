// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/kept_run.h"

#include "recording/recording.h"
#include "support/game_screen.h"
#include "support/test_paths.h"

#include <sstream>

namespace Torv::Test {

using namespace std::chrono_literals;

// Drives a real game process over X and reads back the recording it leaves. start() has to come
// first, because it fills game and window, which quit() and err() then use; replay() needs only
// the scratch folder. The fatal assertions in start() and quit() return from those methods alone,
// so the calling test goes on unless it checks for a failure.
std::string keptFolder(const std::string& stateHome) {
    return stateHome + "/ostravel/recordings";
}

std::vector<std::string> recordingLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.find("record") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

RecordingEnd lastWholeFrame(const std::string& recording) {
    // The reader drops a line cut short, and counts frames apart from checks.
    RecordingEnd end;
    Recording read;
    // Text that parseRecording refuses by exception gives the zeroed end: game 0, no frames.
    try {
        read = parseRecording(recording);
    } catch (const RecordingError&) {
        return end; // not even its first lines
    }
    end.game = static_cast<int>(read.games.size());
    for (const RecordedGame& game : read.games) {
        // frame is overwritten by each game while frames adds up: games of 100 and 40 frames end
        // as game 2, frame 40, frames 140.
        end.frame = static_cast<long>(game.frames.size());
        end.frames += end.frame;
    }
    return end;
}

void KeptRunTest::start(const std::string& stateHome, const std::vector<std::string>& args, bool play,
                        int limitBlocks) {
    std::string program = binDir() + "/ostravel";
    std::vector<std::string> all = {"--print-state"};
    if (limitBlocks > 0) {
        // These go in front of --print-state, so the shell takes the program as $0 and the rest as
        // "$@". The limit outlives exec and covers each file the game writes, game.txt included.
        all.insert(all.begin(), {"-c", "ulimit -f " + std::to_string(limitBlocks) + " && exec \"$0\" \"$@\"", program});
        program = "/bin/sh";
    }
    all.insert(all.end(), args.begin(), args.end());
    game = std::make_unique<ProgramWithOutput>(
        program, all, std::map<std::string, std::string>{{"TMPDIR", tmp.path()}, {"XDG_STATE_HOME", stateHome}},
        scratch.path() + "/game.txt");
    const auto found = x.waitForWindow("Ostravel", 30s);
    ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << err();
    window = *found;
    if (play) {
        ASSERT_TRUE(passTitle(x, window)) << err();
    } else {
        ASSERT_TRUE(waitUntil([&] { return showsTitle(x, window); }, 30s)) << err();
    }
}

void KeptRunTest::quit(bool closeWindow) {
    if (closeWindow) {
        x.requestClose(window);
    } else {
        tapKey("Escape");
    }
    const auto status = game->process().waitExit(20s);
    ASSERT_TRUE(status) << "the game did not end; stderr:\n" << err();
    EXPECT_EQ(*status, 0) << err();
    EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
}

ProgramRun KeptRunTest::replay(const std::string& recording) {
    return runProgram(binDir() + "/ostravel-replay", {recording, scratch.path()}, {}, scratch.path() + "/replay.txt",
                      300s);
}

} // namespace Torv::Test
