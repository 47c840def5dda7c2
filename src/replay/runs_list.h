// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of the player's kept runs, newest first: for each when it began, how long
// its games lasted, how many there were and how they ended, the most keys of any of
// them, and whether it holds a record or the player marked it. `ostravel --runs`
// prints it as a table and `ostravel --records` the records. A run another copy of the
// game is writing is "being played"; one that cannot be read says why, in a few words,
// and hides no other.
#include "recording/recording_outline.h"
#include "replay/personal_records.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

namespace Torv {

struct RunRow {
    std::string name;
    // The local time it began, from its name: "2026-12-17 14:03:05".
    std::string started;
    bool live = false;
    // Why it cannot be read, in a few words; empty when it can.
    std::string problem;
    int games = 0;
    // The game time of all its games together.
    sf::Time length;
    // The games by ending (GameEnding), and those whose end is unknown.
    std::array<int, 4> endings{};
    int unknown = 0;
    int mostKeys = 0;
    bool holdsRecord = false;
    bool marked = false;
};

// The row of the kept run `name` in `folder`.
RunRow readRunRow(const std::string& folder, const std::string& name, const PersonalRecords& records);
// The row of a run outlined already (for tests and the bench).
RunRow rowOf(const std::string& name, const RecordingOutline& outline, const PersonalRecords& records);

// A reader's message as a row shows it: in a few words, without the path.
std::string fewWords(const std::string& what);

// The kept runs of `folder`, newest first.
std::vector<std::string> keptRunsNewestFirst(const std::string& folder);

// How a run's games ended: "3 won, 12 lost, 2 given up", with "1 closed" and
// "2 unknown" where there are such.
std::string endingsText(const RunRow& row);
// A game time as "2:41" or "1:02:41".
std::string lengthText(sf::Time length);

// The table `ostravel --runs` prints; "no runs kept yet" when there are none.
std::string runsTable(const std::vector<RunRow>& rows);
// The records as `ostravel --records` prints them; "no records yet" when there are none.
std::string recordsTable(const PersonalRecords& records);

// `ostravel --runs` and `ostravel --records`: the player's own folder and records.
// Status 0, whatever is found.
int printRuns(std::ostream& out);
int printRecords(std::ostream& out, std::ostream& err);

} // namespace Torv
