// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's command line, GNU style: --help, --version, --runs, --records,
// --fullscreen, --record FILE (or --record=FILE), --no-recording, --watch [FILE] (or
// --watch=FILE), --print-state, and --export OUT RECORDING with --game, --from, --to
// and --size; `--` ends the options. Parsing is a pure function of the arguments, so
// main() can answer --help, --version, --runs and --records, or refuse a bad option,
// before it touches the display, the audio device or the disk.
#include "game/game_version.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Torv {

// What a run of the game was asked to do besides playing.
struct RunOptions {
    bool fullscreen = false;
    // Where to record every frame of every game; empty to keep the run with the others
    // (kept_recordings.h), or to record nothing with `noRecording`.
    std::string recordPath;
    bool noRecording = false;
    // Print each game's state line on standard output where it ends, and that of the
    // game in play when the run ends.
    bool printState = false;
    // Watch a recording instead of playing; `watchPath` is empty when --watch came
    // without a file.
    bool watch = false;
    std::string watchPath;
    // Make a video file of a recorded run instead of playing: `exportPath` is the
    // video to write, `exportRecording` the run. The game (0: all of them), the game
    // times in whole seconds within it, and the video's size.
    bool exportClip = false;
    std::string exportPath;
    std::string exportRecording;
    int exportGame = 0;
    std::optional<int> exportFrom;
    std::optional<int> exportTo;
    unsigned exportWidth = 1280;
    unsigned exportHeight = 800;
};

struct CommandLine {
    enum class Action { Play, Help, Version, Runs, Records, Refuse };
    Action action = Action::Play;
    RunOptions options;
    // For Refuse: what was wrong, e.g. "unrecognized option '--fly'".
    std::string problem;
};

// `arguments` excludes the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints, ending with a newline.
std::string usageText();
// Answers a command line that does not play: prints help, the version, the kept runs or
// the records on `out` (status 0), or the problem and a pointer to --help on `err`
// (status 2).
int answerCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err);

// The exit status of a command line the game refuses.
constexpr int kUsageStatus = 2;

} // namespace Torv
