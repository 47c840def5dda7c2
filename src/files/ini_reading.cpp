// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ini_reading.h"

#include <ini.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Torv {

// Feeds a file to inih line by line and passes the values it finds to the derived reader. inih
// asks nextLineFor for a line and calls onValue if it holds a value, so a line proves to be passed
// over only when the next is asked for; finishLine settles it then. Both callbacks turn exceptions
// into `fatal`, which makes the next request end the reading.
void IniReading::parse() {
    ini_parse_stream(&IniReading::nextLineFor, this, &IniReading::onValue, this);
    finishLine();
}

BoundedLineReader::Result IniReading::readLine(std::string& line) {
    const BoundedLineReader::Result result = lines_.next(line);
    if (result != BoundedLineReader::Result::End) {
        line_ = lines_.lineNumber();
    }
    return result;
}

char* IniReading::nextLineFor(char* out, int room, void* self) {
    // Nothing may be thrown through inih's C.
    IniReading& reading = *static_cast<IniReading*>(self);
    try {
        // Must come before nextLine, which moves line_ on, so that passedOver still sees the
        // number of the line it is told about.
        reading.finishLine();
        const std::optional<std::string> line = reading.nextLine(static_cast<std::size_t>(room));
        if (!line || !reading.fatal.empty()) {
            return nullptr;
        }
        reading.current_ = *line;
        reading.handled_ = false;
        // Two bytes are kept for the newline and the terminator: a room of 200 takes at most 198
        // characters.
        const std::size_t size = std::min(line->size(), static_cast<std::size_t>(room) - 2);
        std::memcpy(out, line->data(), size);
        out[size] = '\n';
        out[size + 1] = '\0';
        return out;
    } catch (const std::exception& error) {
        reading.fatal = error.what();
    } catch (...) {
        reading.fatal = "it could not be read";
    }
    return nullptr;
}

int IniReading::onValue(void* self, const char* section, const char* name, const char* value) {
    IniReading& reading = *static_cast<IniReading*>(self);
    reading.handled_ = true;
    try {
        reading.take(section, name, value);
    } catch (...) {
        reading.fatal = "it could not be read";
    }
    // inih reads 0 as an error in the line; failures are told through `fatal` instead.
    return 1;
}

void IniReading::finishLine() {
    if (line_ == 0 || handled_ || !fatal.empty()) {
        return;
    }
    // Set before passedOver is called, so that a line is reported once however often this runs.
    handled_ = true;
    std::string text = current_;
    // For a line of blanks alone the search gives npos, and adding 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    if (text.empty() || text[0] == '#' || text[0] == ';') {
        return;
    }
    passedOver(text);
}

std::vector<std::string> IniReading::warningLines(const std::string& name, std::size_t most, const std::string& more) {
    // Warnings need not be noted in line order. The stable sort keeps those of one line in the
    // order they were noted.
    std::stable_sort(warnings_.begin(), warnings_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    const std::size_t shown = std::min(warnings_.size(), most);
    for (std::size_t i = 0; i < shown; ++i) {
        lines.push_back(name + ": line " + std::to_string(warnings_[i].first) + ": " + warnings_[i].second);
    }
    // With 12 warnings and `most` at 10, ten are listed and this line counts the other 2.
    if (warnings_.size() > shown) {
        lines.push_back(name + ": " + std::to_string(warnings_.size() - shown) + more);
    }
    return lines;
}

} // namespace Torv
