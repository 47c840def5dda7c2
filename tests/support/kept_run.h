// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shipped game keeping its run: started on the test's display with a state folder
// the test chose and its states printed, played past the title card and quit, and what
// it kept read back with the replay tool.
#include "support/processes.h"
#include "support/program_output.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torv::Test {

// Where the game keeps its runs for XDG_STATE_HOME=`stateHome`.
std::string keptFolder(const std::string& stateHome);

// The lines of `err` that speak of recording.
std::vector<std::string> recordingLines(const std::string& err);

// Where a recording's text ends, as a state line counts: the number of its last game
// and that game's whole frame lines (a line cut short is not one); and the whole frame
// lines of all its games.
struct RecordingEnd {
    int game = 0;
    long frame = 0;
    long frames = 0;
};
RecordingEnd lastWholeFrame(const std::string& recording);

class KeptRunTest : public ::testing::Test {
protected:
    // Starts the game with `args` and --print-state, its runs kept under `stateHome`,
    // and waits for its window; with `play`, passes the title card as a player does.
    // A `limitBlocks` above 0 starts it under that file size limit (the shell's ulimit,
    // blocks of 512 bytes).
    void start(const std::string& stateHome, const std::vector<std::string>& args = {}, bool play = true,
               int limitBlocks = 0);
    // Presses Escape (which quits at the title card too, starting no game), or closes
    // the window (an end card takes no Escape), and checks that the game ends with
    // status 0, TMPDIR left empty.
    void quit(bool closeWindow = false);
    // `recording` played by the replay tool, its standard output kept in the scratch folder.
    ProgramRun replay(const std::string& recording);
    std::string err() { return game->process().stderrText(); }

    TempDir tmp, scratch;
    X11Session& x = sharedSession();
    std::unique_ptr<ProgramWithOutput> game;
    Window window = 0;
};

} // namespace Torv::Test
