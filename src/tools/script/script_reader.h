// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replay script's reader: the text of a script (see replay_script.h) turned into
// its commands, for the replay tool, the tests and the script's fuzz target.
#include "app/action_flags.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Torv {

struct ScriptCommand {
    enum class Kind { Hold, Wait, Shot, State };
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

// Parses a whole script; throws ScriptError at the first malformed line.
std::vector<ScriptCommand> parseScript(const std::string& text);

} // namespace Torv
