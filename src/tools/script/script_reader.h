// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replay script's reader: the text of a script (see replay_script.h) turned into
// its commands, for the replay tool, the tests and the script's fuzz target.
#include "game/action_flags.h"
#include "recording/recording.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Torv {

struct ScriptCommand {
    enum class Kind { Hold, Wait, Shot, State, Skip };
    Kind kind = Kind::Wait;
    std::int64_t frames = 0;
    ActionFlags flags = 0;
    std::string name;
    int line = 0;
};

// A line the script cannot use; the message names the line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line(line) {}
    int line;
};

// A script comes from outside like a recording: the reader refuses a line longer than
// this, a script of more lines than the next (blank lines and comments count too, so
// no file makes the reader work for long), and a shot name longer than a file name can
// be (NAME.png must fit), so no script takes more memory or time than that.
constexpr std::size_t kMaxScriptLine = 4096;
constexpr std::size_t kMaxScriptLines = 100000;
constexpr std::size_t kMaxShotName = 251;
// The most frames a script may hold or wait, alone and all together: as many as a
// recorded run holds (recording.h). A script that asks for more would run for days.
constexpr std::int64_t kMaxScriptFrames = static_cast<std::int64_t>(kMaxRecordedFrames);

// The script's words for the held actions ("left", "giveup", ...) and their bits: the
// one table the reader and the tools that write scripts share.
const std::map<std::string, ActionFlags>& scriptActionNames();

// Parses a whole script; throws ScriptError at the first malformed line.
std::vector<ScriptCommand> parseScript(const std::string& text);
// The same from an open file, read from where it stands; throws std::runtime_error
// when the system cannot read it.
std::vector<ScriptCommand> readScript(int fd);
// The same from a file: throws ScriptError for a malformed line, and
// std::runtime_error ("cannot read NAME: the reason") for a file that cannot be read
// or is not a regular file (a folder, a named pipe, a device).
std::vector<ScriptCommand> readScriptFile(const std::string& path);

} // namespace Torv
