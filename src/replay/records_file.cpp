// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/records_file.h"

#include "files/bounded_line_reader.h"
#include "files/ini_reading.h"
#include "files/outside_file.h"
#include "files/set_aside.h"
#include "files/whole_file.h"
#include "platform/quoted_text.h"
#include "replay/kept_recordings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace Torv {

namespace {

namespace fs = std::filesystem;

// Turns the records file into records and back, and keeps one run's copy of them in step with the
// disk. Text comes from memory or from a file, and either way goes line by line through the same
// reader, which collects warnings for what it cannot take and gives up altogether on text that
// breaks its limits. The keeper reads once as it is built, reads again before each change so that
// other copies' records are merged in, and then writes the file whole. Whether it may write at all
// is settled at the start and not changed afterwards.
constexpr char kMarkedSection[] = "kept";
constexpr char kNotKept[] = "not kept";

std::string inQuotes(const std::string& text) {
    return "'" + quotedText(text) + "'";
}

// Takes plain digits alone: a sign, a space or an empty text gives nothing. The digit limit comes
// before the conversion, so std::stoll cannot overflow; the callers here pass 15 at most, and a
// long long holds any 18 digits. `most` then cuts more finely: with 7 digits and 1000000,
// "1000001" passes the first test and fails the second.
std::optional<long long> wholeNumber(const std::string& text, std::size_t digits, long long most) {
    if (text.empty() || text.size() > digits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const long long number = std::stoll(text);
    return number <= most ? std::optional<long long>(number) : std::nullopt;
}

// "2026-12-17 14:03": a digit wherever the pattern has a 9.
bool isDate(const std::string& text) {
    // Compares the shape alone, character by character; the text is kept as written and not turned
    // into a time. gameEnded writes its dates in this same shape, so the two must change together.
    static const std::string pattern = "9999-99-99 99:99";
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

std::optional<RecordKind> kindOfSection(const std::string& section) {
    for (const RecordKind kind : kAllRecordKinds) {
        if (section == recordSection(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// One reading of a records file: a line is a record's section, one of its values, or
// the marked runs; anything else is named in a warning.
class Reading : public IniReading {
public:
    Reading(BoundedLineReader& lines, std::string name) : IniReading(lines), name_(std::move(name)) {}

    // Parses first and judges afterwards, since the values of a section may come in any order and
    // a record can be called whole only once the last line is in. After a fatal error the result
    // holds that one warning and no records, even if good sections came before it.
    RecordsReading run() {
        parse();
        RecordsReading reading;
        if (!fatal.empty()) {
            reading.unreadable = true;
            reading.warnings.push_back(name_ + ": " + fatal);
            return reading;
        }
        for (PersonalRecord& record : records_.records) {
            // A record needs its value, date and game; the run may be missing, which reads as not
            // kept. The whole record is cleared, so no half of it is shown or written back.
            if (record.set && (record.date.empty() || record.game == 0)) {
                record = PersonalRecord{};
            }
        }
        for (const RecordKind kind : kAllRecordKinds) {
            // Runs after the clearing above, so it catches both cases: a section that never gave a
            // good value, and one that gave a value without a date or game. With only "value = 5"
            // in a section, the record was set, was cleared for its empty date, and is now named
            // at its first line.
            if (given_[static_cast<std::size_t>(kind)] && !records_[kind].set) {
                warn(firstLine_[static_cast<std::size_t>(kind)], std::string("the record ") + recordSection(kind) +
                                                                     " lacks its value, date or game; it is dropped");
            }
        }
        reading.records = records_;
        reading.warnings = warningLines(name_, kMostRecordsWarnings, " more lines it cannot take");
        return reading;
    }

private:
    // Gives the parser its next line, or nothing to stop it. Nothing means the end of the text if
    // `fatal` is empty and a refusal of the whole file if it is not, so each refusal must fill
    // `fatal` before it returns.
    std::optional<std::string> nextLine(std::size_t room) override {
        std::string line;
        const BoundedLineReader::Result result = readLine(line);
        if (result == BoundedLineReader::Result::End) {
            return std::nullopt;
        }
        if (result == BoundedLineReader::Result::TooLong || line.size() + 2 > room) {
            fatal = "line " + std::to_string(this->line()) + " is longer than " + std::to_string(kMaxRecordsLine) +
                    " bytes, longer than any line of a records file";
            return std::nullopt;
        }
        if (this->line() > kMaxRecordsLines) {
            fatal = "it has more than " + std::to_string(kMaxRecordsLines) + " lines, more than a records file has";
            return std::nullopt;
        }
        // Must come before the search for control characters: the carriage return of a file saved
        // with Windows line ends is one of them, and would make the whole file unreadable.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        for (const char c : line) {
            // Where char is signed, the bytes of UTF-8 letters are negative and would count as
            // below 0x20; as unsigned they are 0x80 and up, and pass.
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
                fatal = "line " + std::to_string(this->line()) + " holds control characters: this is no text file";
                return std::nullopt;
            }
        }
        // inih can take an indented line as more of the value above it, so the indent goes. In a
        // line of blanks alone the search finds nothing and returns npos, which std::min turns
        // into the line's length, leaving an empty line.
        line.erase(0, std::min(line.size(), line.find_first_not_of(" \t")));
        return line;
    }

    void passedOver(const std::string& text) override {
        if (text[0] == '[') {
            // inih takes a section line without a word to us; one it does not know is
            // said with its first value.
            return;
        }
        warn(line(), inQuotes(text) + " is not a value, which is written as name = value");
    }

    // Files one value under its record or among the marks. A value it cannot take is warned of and
    // leaves the field as it was; a good one replaces what an earlier line gave. So "value = 7"
    // followed by "value = x" keeps 7, and followed by "value = 9" gives 9.
    void take(const std::string& section, const std::string& name, const std::string& value) override {
        if (section == kMarkedSection) {
            if (name != "run" || !parseKeptRecordingName(value)) {
                warn(line(),
                     "the section [kept] takes lines run = NAME of a kept run, not " + inQuotes(name + " = " + value));
            } else if (records_.marked.size() >= kMostMarkedRuns) {
                warn(line(), "more than " + std::to_string(kMostMarkedRuns) + " marked runs; this one is ignored");
            } else {
                records_.marked.insert(value);
            }
            return;
        }
        const auto kind = kindOfSection(section);
        if (!kind) {
            warn(line(), "there is no record " + inQuotes(section) + "; its lines are ignored");
            return;
        }
        const std::size_t at = static_cast<std::size_t>(*kind);
        PersonalRecord& record = records_[*kind];
        // Noted before the name is looked at, so that a section whose lines are all refused still
        // counts as given and run() can say it was dropped.
        if (!given_[at]) {
            given_[at] = true;
            firstLine_[at] = line();
        }
        if (name == "value") {
            if (const auto number = wholeNumber(value, 15, 999999999999999LL)) {
                record.set = true;
                record.value = *number;
                return;
            }
            warn(line(), "value takes a whole number (microseconds of game time, or a count), not " + inQuotes(value));
        } else if (name == "date") {
            if (isDate(value)) {
                record.date = value;
                return;
            }
            warn(line(), "date takes a local time such as 2026-12-17 14:03, not " + inQuotes(value));
        } else if (name == "run") {
            // The words recordsText writes for an empty run name; here they become the empty name
            // again.
            if (value == kNotKept) {
                record.run.clear();
                return;
            }
            if (parseKeptRecordingName(value)) {
                record.run = value;
                return;
            }
            warn(line(), "run takes the name of a kept run or \"not kept\", not " + inQuotes(value));
        } else if (name == "game") {
            // Zero is refused because run() takes a game of 0 to mean that none was given.
            if (const auto number = wholeNumber(value, 7, 1000000); number && *number > 0) {
                record.game = static_cast<int>(*number);
                return;
            }
            warn(line(), "game takes a game's number, not " + inQuotes(value));
        } else {
            warn(line(), "a record has no " + inQuotes(name) + "; this line is ignored");
        }
    }

    // Put before the warnings as it stands, so whoever builds a Reading quotes it first if it
    // needs quoting.
    const std::string name_;
    PersonalRecords records_;
    // Indexed by the RecordKind's number, as is firstLine_, whose entry means something only where
    // this one is true.
    std::array<bool, kRecordKinds> given_{};
    std::array<int, kRecordKinds> firstLine_{};
};

} // namespace

// Worked out from the runs' folder, so that both move together: a folder S/ostravel/x gives
// S/ostravel/records.ini. An empty result stops RecordsKeeper from writing.
std::string recordsPath(const char* stateHome, const char* home) {
    const std::string folder = keptRecordingsFolder(stateHome, home);
    return folder.empty() ? std::string() : (fs::path(folder).parent_path() / "records.ini").string();
}

std::string recordsPath() {
    const std::string folder = keptRecordingsFolder();
    return folder.empty() ? std::string() : (fs::path(folder).parent_path() / "records.ini").string();
}

RecordsReading parseRecords(std::string_view text, const std::string& name) {
    BoundedLineReader lines(text, kMaxRecordsLine);
    return Reading(lines, name).run();
}

RecordsReading readRecordsFile(const std::string& path) {
    const std::string name = quotedText(path, kPathQuoteLength);
    struct stat status {};
    // lstat looks at the name itself, so a link whose target is gone does not pass for a missing
    // file. Other errors go on to the opening below, which has its own say.
    if (::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // No records yet, or no folder for them: nothing to read, nothing to set aside.
        return {};
    }
    try {
        const OutsideFile file(path);
        BoundedLineReader lines(file.fd(), kMaxRecordsLine);
        return Reading(lines, name).run();
    } catch (const std::exception& error) {
        RecordsReading reading;
        reading.unreadable = true;
        reading.warnings.push_back(error.what());
        return reading;
    }
}

// The counterpart of parseRecords: each section gets all four values in the form take() accepts,
// so what is written reads back the same. Unset records are left out, since a section without its
// values would be warned of at the next start.
std::string recordsText(const PersonalRecords& records) {
    std::ostringstream text;
    text << "# Ostravel's records, written whole by the game whenever a game sets one or a\n"
            "# kept run is marked; edit them while the game is not running. A value is a game\n"
            "# time in microseconds or a count; run names the kept run that holds the game.\n";
    for (const RecordKind kind : kAllRecordKinds) {
        const PersonalRecord& record = records[kind];
        if (!record.set) {
            continue;
        }
        text << "\n[" << recordSection(kind) << "]\nvalue = " << record.value << "\ndate = " << record.date
             << "\nrun = " << (record.run.empty() ? kNotKept : record.run) << "\ngame = " << record.game << '\n';
    }
    if (!records.marked.empty()) {
        text << "\n[" << kMarkedSection << "]\n";
        for (const std::string& run : records.marked) {
            text << "run = " << run << '\n';
        }
    }
    return text.str();
}

// The records start empty if the file was unreadable. Writing then stays allowed only if the old
// file was moved out of the way; otherwise the next write would replace what the player has there.
RecordsKeeper::RecordsKeeper(std::string path, std::ostream& err) : path_(std::move(path)), err_(err) {
    if (path_.empty()) {
        writable_ = false;
        return;
    }
    RecordsReading reading = readRecordsFile(path_);
    for (const std::string& warning : reading.warnings) {
        err_ << "ostravel: " << warning << '\n';
    }
    records_ = std::move(reading.records);
    if (!reading.unreadable) {
        return;
    }
    // Only a file is moved aside; a folder or the like by that name stays, as does a
    // link, and the records of this run stay unwritten.
    struct stat status {};
    if (::lstat(path_.c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))) {
        err_ << "ostravel: the records are not kept this time\n";
        writable_ = false;
        return;
    }
    try {
        // Once this returns, `path_` is free and writable_ is still true, so the next write starts
        // a new file.
        const std::string aside = setAside(path_, "unreadable");
        err_ << "ostravel: the unreadable records file is kept as " << quotedText(aside, kPathQuoteLength)
             << "; new records start afresh\n";
    } catch (const std::exception& error) {
        err_ << "ostravel: " << error.what() << "; the records are not kept this time\n";
        writable_ = false;
    }
}

void RecordsKeeper::refresh() {
    // Another copy of the game may have set records or marked runs since: the better of
    // each record stays. A file that went bad meanwhile is left for the next start.
    if (!writable_) {
        return;
    }
    const RecordsReading reading = readRecordsFile(path_);
    if (reading.unreadable) {
        return;
    }
    for (const RecordKind kind : kAllRecordKinds) {
        const PersonalRecord& theirs = reading.records[kind];
        PersonalRecord& ours = records_[kind];
        // A fastest win is better when smaller, the other kinds when larger: 100 in the file beats
        // our 120 for the fastest win and loses to it elsewhere. On a tie ours stays. The record
        // is copied whole, so value, date, run and game keep belonging together.
        const bool less = kind == RecordKind::FastestWin;
        if (theirs.set && (!ours.set || (less ? theirs.value < ours.value : theirs.value > ours.value))) {
            ours = theirs;
        }
    }
    for (const std::string& run : reading.records.marked) {
        if (records_.marked.size() < kMostMarkedRuns) {
            records_.marked.insert(run);
        }
    }
}

// Merges the file first, so the game is measured against the best of all copies and not just this
// one's. Writes only if a record fell. The note is returned even when the file cannot be written,
// as the record still stands in memory.
std::string RecordsKeeper::gameEnded(const RecordedEnd& end, const std::string& run, int game) {
    refresh();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    const std::vector<RecordKind> beaten = takeGameEnd(records_, end, date, run, game);
    if (!beaten.empty()) {
        write();
    }
    return newRecordNote(records_, beaten);
}

bool RecordsKeeper::mark(const std::string& run, bool keep) {
    if (!parseKeptRecordingName(run) || (keep && records_.marked.size() >= kMostMarkedRuns)) {
        return false;
    }
    refresh();
    if (keep) {
        records_.marked.insert(run);
    } else {
        // Has to follow refresh(), which adds the marks found in the file: taken away earlier, the
        // mark would come straight back.
        records_.marked.erase(run);
    }
    write();
    // False here means the change did not reach the disk; it still holds in memory for this run.
    return writable_ && !writeFailed_;
}

// Does not throw, so a full disk cannot end a game. writeFailed_ keeps a failure that repeats from
// being said each time; a write that succeeds resets it, and a later failure is then said again.
void RecordsKeeper::write() {
    if (!writable_) {
        return;
    }
    try {
        writeWholeFile(path_, recordsText(records_));
        writeFailed_ = false;
    } catch (const std::exception& error) {
        if (!writeFailed_) {
            err_ << "ostravel: " << error.what() << "; the records are kept only while the game runs\n";
        }
        writeFailed_ = true;
    }
}

} // namespace Torv
