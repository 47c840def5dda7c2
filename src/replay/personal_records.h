// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's records across every run ever played: the fastest win, the longest
// game, the most keys and the most demons destroyed in one game, each with its date and
// the run and game it came from; and the kept runs the player marked to stay. The loop
// of games sets them as each game ends, the clean-up of kept runs spares the runs they
// name, and `ostravel --records` prints them. Which game sets what is a pure function,
// tested apart from the file (records_file.h).
#include "recording/recording.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Torv {

enum class RecordKind { FastestWin, LongestGame, MostKeys, MostDemons };
constexpr std::size_t kRecordKinds = 4;
constexpr RecordKind kAllRecordKinds[kRecordKinds] = {RecordKind::FastestWin, RecordKind::LongestGame,
                                                      RecordKind::MostKeys, RecordKind::MostDemons};

// How the player reads a record's name: "fastest win", "most demons destroyed".
const char* recordLabel(RecordKind kind);
// Its section in the records file: "fastest_win".
const char* recordSection(RecordKind kind);
// A record's value as the player reads it: a game time as "2:41" (or "1:02:41"), a
// count as the number.
std::string recordValueText(RecordKind kind, std::int64_t value);

struct PersonalRecord {
    bool set = false;
    // A game time in microseconds, or a count.
    std::int64_t value = 0;
    // The local time the game ended, "2026-12-17 14:03".
    std::string date;
    // The name of the kept run that holds the game; empty when the run was not kept.
    std::string run;
    int game = 0;

    bool operator==(const PersonalRecord& other) const {
        return set == other.set && value == other.value && date == other.date && run == other.run && game == other.game;
    }
};

// The most runs the player may mark to stay.
constexpr std::size_t kMostMarkedRuns = 100;

struct PersonalRecords {
    std::array<PersonalRecord, kRecordKinds> records;
    // The kept runs the player marked to stay, by name.
    std::set<std::string> marked;

    PersonalRecord& operator[](RecordKind kind) { return records[static_cast<std::size_t>(kind)]; }
    const PersonalRecord& operator[](RecordKind kind) const { return records[static_cast<std::size_t>(kind)]; }
    // The kept runs that must stay: those that hold a record and those marked.
    std::set<std::string> sparedRuns() const;
};

// Takes a game that ended as `end`, game `game` of the kept run `run` (empty when not
// kept), ended at the local time `date`: sets every record it beats and returns those.
// A game closed while it was played did not end in the game and sets none. Any other
// (won, lost, given up) may set the longest game, and the most keys or demons when it
// counted any; a win the fastest win too. A tie leaves the record with the game that
// set it first.
std::vector<RecordKind> takeGameEnd(PersonalRecords& records, const RecordedEnd& end, const std::string& date,
                                    const std::string& run, int game);

// What the end card says over itself: "New record: fastest win 2:41", several records
// after a comma; empty for none.
std::string newRecordNote(const PersonalRecords& records, const std::vector<RecordKind>& kinds);

} // namespace Torv
