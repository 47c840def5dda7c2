// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/personal_records.h"

#include <cstdio>

namespace Torv {

namespace {

// Turns the end of a game into records and the records into text for the player. takeGameEnd
// compares one finished game with the stored records, overwrites those it beats and hands back
// their kinds; newRecordNote then reads the new values from the same records, so it must run after
// that update. Times in microseconds and plain counts share one integer field, and the kind alone
// tells which it holds.
bool isTime(RecordKind kind) {
    return kind == RecordKind::FastestWin || kind == RecordKind::LongestGame;
}

} // namespace

const char* recordLabel(RecordKind kind) {
    switch (kind) {
    case RecordKind::FastestWin:
        return "fastest win";
    case RecordKind::LongestGame:
        return "longest game";
    case RecordKind::MostKeys:
        return "most keys";
    case RecordKind::MostDemons:
        break;
    }
    return "most demons destroyed";
}

const char* recordSection(RecordKind kind) {
    switch (kind) {
    case RecordKind::FastestWin:
        return "fastest_win";
    case RecordKind::LongestGame:
        return "longest_game";
    case RecordKind::MostKeys:
        return "most_keys";
    case RecordKind::MostDemons:
        break;
    }
    return "most_demons";
}

std::string recordValueText(RecordKind kind, std::int64_t value) {
    if (!isTime(kind)) {
        return std::to_string(value);
    }
    // Part seconds are cut off, not rounded: 161,999,999 microseconds give 161 seconds and read
    // "2:41". From 3600 seconds on the hours come first, so 3761 seconds read "1:02:41".
    const long long seconds = value / 1000000;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    }
    return text;
}

std::set<std::string> PersonalRecords::sparedRuns() const {
    std::set<std::string> spared = marked;
    for (const PersonalRecord& record : records) {
        // A record set in a run that was not kept has no name to spare.
        if (record.set && !record.run.empty()) {
            spared.insert(record.run);
        }
    }
    return spared;
}

std::vector<RecordKind> takeGameEnd(PersonalRecords& records, const RecordedEnd& end, const std::string& date,
                                    const std::string& run, int game) {
    std::vector<RecordKind> beaten;
    if (end.ending == GameEnding::Closed) {
        return beaten;
    }
    // An unset record is beaten by whatever value is offered first, even zero; after that the
    // comparison is strict.
    const auto offer = [&](RecordKind kind, std::int64_t value, bool lessIsBetter) {
        PersonalRecord& record = records[kind];
        const bool better = !record.set || (lessIsBetter ? value < record.value : value > record.value);
        if (better) {
            // The record is replaced whole, so its value, date, run and game number stay those of
            // a single game.
            record = PersonalRecord{true, value, date, run, game};
            beaten.push_back(kind);
        }
    };
    const std::int64_t time = end.time.asMicroseconds();
    if (end.ending == GameEnding::Won) {
        offer(RecordKind::FastestWin, time, true);
    }
    offer(RecordKind::LongestGame, time, false);
    // Without this test a count of zero would fill a record that is still unset.
    if (end.keys > 0) {
        offer(RecordKind::MostKeys, end.keys, false);
    }
    if (end.demons > 0) {
        offer(RecordKind::MostDemons, end.demons, false);
    }
    return beaten;
}

std::string newRecordNote(const PersonalRecords& records, const std::vector<RecordKind>& kinds) {
    std::string note;
    for (const RecordKind kind : kinds) {
        note += (note.empty() ? "New record: " : ", ") + std::string(recordLabel(kind)) + " " +
                recordValueText(kind, records[kind].value);
    }
    return note;
}

} // namespace Torv
