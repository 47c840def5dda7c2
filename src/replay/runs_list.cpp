// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/runs_list.h"

#include "files/live_file.h"
#include "files/outside_file.h"
#include "platform/quoted_text.h"
#include "replay/kept_recordings.h"
#include "replay/records_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>

namespace Torv {

namespace {

namespace fs = std::filesystem;

// Builds the rows and tables of the kept runs and the table of records, and prints them. Printing
// the runs reads the records first, then lists the file names, outlines each file into a row and
// lays the rows out; a file that fails to read becomes a row with its problem instead of ending
// the list. Starting times come from the file name and not from the file: in the stamp, characters
// 10, 13 and 16 become a space and two colons, and a name that does not parse is shown as it is.
// The functions share no state, as the records are handed from one to the next.
std::string startedOf(const std::string& name) {
    const auto parsed = parseKeptRecordingName(name);
    if (!parsed) {
        return name;
    }
    std::string started = parsed->stamp; // 2026-12-17_14-03-05
    started[10] = ' ';
    started[13] = ':';
    started[16] = ':';
    return started;
}

// Text as wide as the column or wider comes back whole: it moves the rest of its row to the right
// and loses no figures. With `right` the spaces go in front, so "3" in a width of 5 ends under the
// column's last letter.
std::string padded(const std::string& text, std::size_t width, bool right = false) {
    if (text.size() >= width) {
        return text;
    }
    const std::string space(width - text.size(), ' ');
    return right ? space + text : text + space;
}

} // namespace

std::string lengthText(sf::Time length) {
    return recordValueText(RecordKind::LongestGame, length.asMicroseconds());
}

// A reader's message in a few words: its first clause, cut short.
std::string fewWords(const std::string& what) {
    std::string words = what;
    // "cannot read NAME: the reason" names a path the row shows already.
    const std::size_t colon = words.rfind(": ");
    // The last colon counts, so nested messages shrink to the innermost reason: "cannot read NAME:
    // the file is empty (0 bytes)" becomes "the file is empty".
    if (colon != std::string::npos) {
        words = words.substr(colon + 2);
    }
    // The clause without what it says in brackets or after a comma.
    words = words.substr(0, std::min(words.find(" ("), words.find(", ")));
    return quotedText(words, 48);
}

// An empty outline is allowed and gives a row with no games but with its name, start, record and
// mark; readRunRow uses that for runs it does not or cannot read.
RunRow rowOf(const std::string& name, const RecordingOutline& outline, const PersonalRecords& records) {
    RunRow row;
    row.name = name;
    row.started = startedOf(name);
    row.games = static_cast<int>(outline.games.size());
    for (const GameOutline& game : outline.games) {
        // Counted for games without a known end too, while the most keys come only from games that
        // have one.
        row.length += game.lastTime;
        if (game.end) {
            ++row.endings[static_cast<std::size_t>(game.end->ending)];
            row.mostKeys = std::max(row.mostKeys, game.end->keys);
        } else {
            ++row.unknown;
        }
    }
    for (const PersonalRecord& record : records.records) {
        // A record whose run was not kept has an empty run name and so matches no file.
        row.holdsRecord = row.holdsRecord || (record.set && record.run == name);
    }
    row.marked = records.marked.count(name) > 0;
    return row;
}

RunRow readRunRow(const std::string& folder, const std::string& name, const PersonalRecords& records) {
    const std::string path = (fs::path(folder) / name).string();
    // Asked before the file is opened, so that a run still being written is shown as being played
    // and not judged by its unfinished content.
    if (isLive(path)) {
        RunRow row = rowOf(name, {}, records);
        row.live = true;
        return row;
    }
    try {
        const OutsideFile file(path);
        return rowOf(name, readRecordingOutline(file.fd()), records);
    } catch (const std::exception& error) {
        RunRow row = rowOf(name, {}, records);
        row.problem = fewWords(error.what());
        return row;
    }
}

std::vector<std::string> keptRunsNewestFirst(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    const std::vector<KeptRun> runs = keptRecordingFiles(folder);
    // Walks backwards because keptRecordingFiles is taken to list the oldest first; a change of
    // order there turns this list round.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        names.push_back(run->name);
    }
    return names;
}

std::string endingsText(const RunRow& row) {
    // In the order of GameEnding, whose number rowOf uses as the index; a new ending needs a word
    // here and a larger array in RunRow. Endings of 3, 12, 0 and 1 with 2 unknown read "3 won, 12
    // lost, 1 closed, 2 unknown".
    static const char* const kWords[] = {"won", "lost", "given up", "closed"};
    std::string text;
    for (std::size_t i = 0; i < row.endings.size(); ++i) {
        if (row.endings[i] > 0) {
            text += (text.empty() ? "" : ", ") + std::to_string(row.endings[i]) + " " + kWords[i];
        }
    }
    if (row.unknown > 0) {
        text += (text.empty() ? "" : ", ") + std::to_string(row.unknown) + " unknown";
    }
    return text;
}

std::string runsTable(const std::vector<RunRow>& rows) {
    if (rows.empty()) {
        return "no runs kept yet\n";
    }
    // The widths below, 19, 6, 5 and 4 with two spaces between, follow these headings: "started"
    // and its 14 spaces make the 21 characters before "length". Change them together.
    std::string table = "started              length  games  keys  how they ended\n";
    for (const RunRow& row : rows) {
        std::string line = padded(row.started, 19) + "  ";
        if (row.live) {
            line += "being played";
        } else if (!row.problem.empty()) {
            line += "cannot be read: " + row.problem;
        } else {
            line += padded(lengthText(row.length), 6, true) + "  " + padded(std::to_string(row.games), 5, true) + "  " +
                    padded(std::to_string(row.mostKeys), 4, true) + "  " + endingsText(row);
        }
        // Outside the branches above, so a run that is being played or cannot be read still shows
        // its record and its mark.
        if (row.holdsRecord) {
            line += "  [record]";
        }
        if (row.marked) {
            line += "  [kept]";
        }
        table += line + "\n";
    }
    return table;
}

std::string recordsTable(const PersonalRecords& records) {
    std::string table;
    for (const RecordKind kind : kAllRecordKinds) {
        const PersonalRecord& record = records[kind];
        if (!record.set) {
            continue;
        }
        table += padded(recordLabel(kind), 22) + padded(recordValueText(kind, record.value), 8, true) + "  " +
                 record.date + "  game " + std::to_string(record.game) + " of " +
                 (record.run.empty() ? "a run not kept" : "the run of " + startedOf(record.run)) + "\n";
    }
    return table.empty() ? "no records yet\n" : table;
}

int printRuns(std::ostream& out) {
    // What the records file says wrong is for --records to tell.
    const std::string path = recordsPath();
    const PersonalRecords records = path.empty() ? PersonalRecords{} : readRecordsFile(path).records;
    const std::string folder = keptRecordingsFolder();
    std::vector<RunRow> rows;
    for (const std::string& name : keptRunsNewestFirst(folder)) {
        rows.push_back(readRunRow(folder, name, records));
    }
    out << runsTable(rows);
    return 0;
}

// Warnings go to `err` and the table to `out`, so a redirected table holds records alone. An
// unreadable file gives its warning and "no records yet"; nothing is moved aside here, as only
// RecordsKeeper does that.
int printRecords(std::ostream& out, std::ostream& err) {
    const std::string path = recordsPath();
    const RecordsReading reading = path.empty() ? RecordsReading{} : readRecordsFile(path);
    for (const std::string& warning : reading.warnings) {
        err << "ostravel: " << warning << '\n';
    }
    out << recordsTable(reading.records);
    return 0;
}

} // namespace Torv
