// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records file, `$XDG_STATE_HOME/ostravel/records.ini`, beside the kept runs: one
// section a record, `name = value` lines, `#` comments, read with inih. It is the
// player's, who may edit it, so it is read as a file from anyone (bounded, regular
// files only, a line it cannot take named in a warning) and written whole; a file the
// game cannot read at all is set aside under a new name, never overwritten.
#include "replay/personal_records.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Torv {

// The longest line and the most lines a records file may have.
constexpr std::size_t kMaxRecordsLine = 190;
constexpr int kMaxRecordsLines = 1000;
// The most warnings said of one file; the rest are counted in one more line.
constexpr std::size_t kMostRecordsWarnings = 10;

// The records file beside the kept runs' folder (keptRecordingsFolder): empty when there
// is no such folder.
std::string recordsPath(const char* stateHome, const char* home);
std::string recordsPath();

struct RecordsReading {
    PersonalRecords records;
    // One line each, without the program's name: "NAME: line 3: ...".
    std::vector<std::string> warnings;
    // The file is there but cannot be read at all: it is no records file of ours.
    bool unreadable = false;
};

// The records in `text`; `name` names the file in the warnings.
RecordsReading parseRecords(std::string_view text, const std::string& name);
// The records in the file at `path`: none, silently, when there is no file.
RecordsReading readRecordsFile(const std::string& path);

// The whole file for `records`, as the game writes it.
std::string recordsText(const PersonalRecords& records);

// The records of this run of the game: read as it starts, set as each game ends and
// written whole then. Problems are said once each on `err`; a file that could not be
// read nor set aside is never written.
class RecordsKeeper {
public:
    RecordsKeeper(std::string path, std::ostream& err);

    // Game `game` of the kept run `run` (a file name; empty when not kept) ended as
    // `end` now: returns what the end card says of the records it set, if any.
    std::string gameEnded(const RecordedEnd& end, const std::string& run, int game);
    // Marks the kept run `run` to stay, or takes the mark back; false when it cannot.
    bool mark(const std::string& run, bool keep);

    const PersonalRecords& records() const { return records_; }

private:
    void refresh();
    void write();

    const std::string path_;
    std::ostream& err_;
    PersonalRecords records_;
    bool writable_ = true;
    bool writeFailed_ = false;
};

} // namespace Torv
