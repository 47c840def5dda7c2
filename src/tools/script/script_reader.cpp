// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_reader.h"

#include "files/bounded_line_reader.h"
#include "files/outside_file.h"
#include "platform/quoted_text.h"

#include <map>
#include <sstream>

namespace Torv {

// Turns the text of a replay script into a list of commands, read from a string, an open
// descriptor or a path. All three ways meet in readLines, which takes lines of bounded length,
// cuts comments, splits words and hands each line that has words to parseLine. That checks the
// words with parseCount, safeName and this table of action names, which is built on first use and
// kept. Malformed input throws a ScriptError with its line number, so a caller gets the whole list
// or none of it.
const std::map<std::string, ActionFlags>& scriptActionNames() {
    static const std::map<std::string, ActionFlags> names = {
        {"left", Action::MoveLeft},   {"right", Action::MoveRight}, {"up", Action::MoveUp},
        {"down", Action::MoveDown},   {"fire", Action::CastFire},   {"water", Action::CastWater},
        {"stone", Action::CastStone}, {"giveup", Action::GiveUp},
    };
    return names;
}

namespace {

// Takes digits only, so "-5" and "1.5" throw, while "007" gives 7 and "0" is accepted.
std::int64_t parseCount(const std::string& word, int line) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
        throw ScriptError(line, "expected a number of frames, got \"" + quotedText(word) + "\"");
    }
    // The length is tested first, so std::stoll gets at most 12 digits and cannot overflow. A
    // small number padded with zeros to 13 digits is refused too.
    if (word.size() > 12 || std::stoll(word) > kMaxScriptFrames) {
        throw ScriptError(line, "\"" + quotedText(word) + "\" frames are more than a run holds (" +
                                    std::to_string(kMaxScriptFrames) + ")");
    }
    return std::stoll(word);
}

// Shot names become file names in OUTDIR, so they may not climb out of it.
bool safeName(const std::string& name) {
    // "." and ".." would pass the test of characters below, so they are refused here. With '/' not
    // allowed, "a/b" fails, while "a..b" passes and stays one file name.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Comparing ranges instead of calling isalnum keeps the locale out of it and refuses the
        // bytes of UTF-8 letters beyond ASCII.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// `words` must hold at least one word, as words[0] is read unchecked; readLines drops empty lines
// before calling.
ScriptCommand parseLine(const std::vector<std::string>& words, int line) {
    ScriptCommand command;
    command.line = line;
    const std::string& verb = words[0];
    if (verb == "hold") {
        if (words.size() < 3) {
            throw ScriptError(line, "hold needs a number of frames and at least one action");
        }
        command.kind = ScriptCommand::Kind::Hold;
        command.frames = parseCount(words[1], line);
        for (std::size_t i = 2; i < words.size(); ++i) {
            const auto found = scriptActionNames().find(words[i]);
            if (found == scriptActionNames().end()) {
                throw ScriptError(line, "unknown action \"" + quotedText(words[i]) + "\"");
            }
            // The actions are joined as bits, so `hold 30 left fire` holds both for 30 frames, and
            // naming one twice changes nothing.
            command.flags |= found->second;
        }
    } else if (verb == "wait") {
        if (words.size() != 2) {
            throw ScriptError(line, "wait needs exactly a number of frames");
        }
        command.kind = ScriptCommand::Kind::Wait;
        command.frames = parseCount(words[1], line);
    } else if (verb == "skip") {
        if (words.size() != 2) {
            throw ScriptError(line, "skip needs exactly a number of frames");
        }
        command.kind = ScriptCommand::Kind::Skip;
        command.frames = parseCount(words[1], line);
    } else if (verb == "shot") {
        if (words.size() != 2 || !safeName(words[1])) {
            throw ScriptError(line, "shot needs one name of letters, digits, '_', '-' or '.'");
        }
        if (words[1].size() > kMaxShotName) {
            throw ScriptError(line, "the shot name is " + std::to_string(words[1].size()) + " bytes long; a name of " +
                                        std::to_string(kMaxShotName) + " bytes at most makes a file name");
        }
        command.kind = ScriptCommand::Kind::Shot;
        command.name = words[1];
    } else if (verb == "state") {
        if (words.size() != 1) {
            throw ScriptError(line, "state takes nothing");
        }
        command.kind = ScriptCommand::Kind::State;
    } else {
        throw ScriptError(line, "unknown command \"" + quotedText(verb) + "\"");
    }
    return command;
}

} // namespace

namespace {

std::vector<ScriptCommand> readLines(BoundedLineReader& lines) {
    std::vector<ScriptCommand> commands;
    std::int64_t frames = 0;
    std::string raw;
    for (;;) {
        const BoundedLineReader::Result result = lines.next(raw);
        const int line = lines.lineNumber();
        if (result == BoundedLineReader::Result::End) {
            break;
        }
        // The check comes before blank lines and comments are dropped, so they count towards the
        // limit.
        if (static_cast<std::size_t>(line) > kMaxScriptLines) {
            throw ScriptError(line,
                              "more than " + std::to_string(kMaxScriptLines) + " lines, more than a script holds");
        }
        // The length is judged with the comment still on the line, so a long comment alone can get
        // it refused.
        if (result == BoundedLineReader::Result::TooLong) {
            throw ScriptError(line, "a line longer than " + std::to_string(kMaxScriptLine) +
                                        " bytes, no line of a script: \"" + quotedText(raw) + "\"");
        }
        // The first '#' cuts the line even inside a word: `wait 5#x` reads as `wait 5`.
        const auto hash = raw.find('#');
        if (hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream wordStream(raw);
        std::vector<std::string> words;
        // Extraction skips runs of whitespace, so indentation, tabs and the carriage return of a
        // CRLF line do no harm.
        for (std::string word; wordStream >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        commands.push_back(parseLine(words, line));
        // Skipped frames count in the total along with held and waited ones. Each count is at most
        // kMaxScriptFrames and the total is tested after each addition, so the sum cannot overflow
        // on the way.
        frames += commands.back().frames;
        if (frames > kMaxScriptFrames) {
            throw ScriptError(line, "the script runs past " + std::to_string(kMaxScriptFrames) +
                                        " frames, more than a run holds");
        }
    }
    return commands;
}

} // namespace

std::vector<ScriptCommand> parseScript(const std::string& text) {
    BoundedLineReader lines(std::string_view(text), kMaxScriptLine);
    return readLines(lines);
}

std::vector<ScriptCommand> readScript(int fd) {
    BoundedLineReader lines(fd, kMaxScriptLine);
    return readLines(lines);
}

std::vector<ScriptCommand> readScriptFile(const std::string& path) {
    // Opened outside the try, so an error from opening goes to the caller without the "cannot
    // read" prefix added below.
    const OutsideFile file(path);
    try {
        return readScript(file.fd());
    } catch (const ScriptError&) {
        // A ScriptError already names its line and goes on unchanged; other runtime errors gain
        // the path.
        throw;
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot read " + quotedText(path, kPathQuoteLength) + ": " + error.what());
    }
}

} // namespace Torv
