// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One reading of a small `name = value` file a player keeps and may edit by hand (the
// settings, the records), which anyone may have written: inih takes the lines from
// here, read bounded, and hands back each `name = value` with its section; a line it
// passes over without one is told apart here, and every line that cannot be taken is
// noted by its number. The reader of each file says what a line may hold and what
// a value means.
#include "files/bounded_line_reader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Torv {

class IniReading {
public:
    explicit IniReading(BoundedLineReader& lines) : lines_(lines) {}
    virtual ~IniReading() = default;
    IniReading(const IniReading&) = delete;
    IniReading& operator=(const IniReading&) = delete;

protected:
    // Runs inih over the whole file. Nothing is thrown through it: a fault ends the
    // reading with `fatal` set.
    void parse();

    // The next line as inih is to see it, at most `room` bytes with its line end, or
    // nothing at the end of the file or where it cannot be read (with `fatal` set).
    virtual std::optional<std::string> nextLine(std::size_t room) = 0;
    // A `name = value` found under `section` (empty before the first).
    virtual void take(const std::string& section, const std::string& name, const std::string& value) = 0;
    // A line that holds something other than a comment, from which inih took no value
    // (a section line among them), without the blanks around it.
    virtual void passedOver(const std::string& text) = 0;

    // Reads the next line from the file and counts it.
    BoundedLineReader::Result readLine(std::string& line);
    // The line in hand.
    int line() const { return line_; }
    void warn(int line, std::string text) { warnings_.emplace_back(line, std::move(text)); }
    // The warnings by line, each as "NAME: line N: what", at most `most` of them and
    // then "NAME: M" followed by `more`.
    std::vector<std::string> warningLines(const std::string& name, std::size_t most, const std::string& more);

    std::string fatal; // why the file cannot be read at all

private:
    // inih's two ends: its reader and its handler.
    static char* nextLineFor(char* out, int room, void* self);
    static int onValue(void* self, const char* section, const char* name, const char* value);
    // Says the line in hand if inih passed it over.
    void finishLine();

    BoundedLineReader& lines_;
    std::vector<std::pair<int, std::string>> warnings_;
    std::string current_; // the line inih has now, as it was handed over
    int line_ = 0;
    bool handled_ = false;
};

} // namespace Torv
