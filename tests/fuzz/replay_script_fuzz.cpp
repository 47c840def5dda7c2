// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The replay script reader under any bytes. A refusal is one printable line naming a
// line of the input. An accepted script's commands come in the order of their lines,
// within the bound on commands, and every shot name is a file name that stays in the
// output folder.
#include "fuzz/fuzz_check.h"
#include "script/script_reader.h"

#include <cstdint>
#include <string>

using Torv::Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Torv::Fuzz::refused = false;
    std::vector<Torv::ScriptCommand> commands;
    try {
        commands = Torv::parseScript(input);
    } catch (const Torv::ScriptError& error) {
        Torv::Fuzz::refused = true;
        Torv::Fuzz::checkRefusal(error.what());
        check(error.line >= 1, "a refusal names a line of the input", error.what());
        return 0;
    }
    check(commands.size() <= Torv::kMaxScriptLines, "no more commands than a script holds lines");
    int previousLine = 0;
    std::int64_t frames = 0;
    for (const Torv::ScriptCommand& command : commands) {
        frames += command.frames;
        check(frames <= Torv::kMaxScriptFrames, "no script runs longer than a run holds", input);
        check(command.line > previousLine, "commands in the order of their lines", input);
        previousLine = command.line;
        switch (command.kind) {
        case Torv::ScriptCommand::Kind::Hold:
            check(command.flags != 0, "a hold holds an action", input);
            [[fallthrough]];
        case Torv::ScriptCommand::Kind::Wait:
        case Torv::ScriptCommand::Kind::Skip:
            check(command.frames >= 0, "a count of frames is not negative", input);
            break;
        case Torv::ScriptCommand::Kind::Shot:
            check(!command.name.empty() && command.name.size() <= Torv::kMaxShotName, "a shot name fits a file name",
                  command.name);
            check(command.name != "." && command.name != ".." &&
                      command.name.find_first_not_of(
                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") == std::string::npos,
                  "a shot name stays in the output folder", command.name);
            break;
        case Torv::ScriptCommand::Kind::State:
            break;
        }
    }
    return 0;
}
