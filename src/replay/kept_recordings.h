// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every run is kept without being asked for: the entry records it into a folder of the
// player's state, one file per run named by the local time its first game began, and
// keeps only the newest of them; the viewer plays the newest. The folder, the names and
// the choice of what to delete are pure functions, tested apart from the disk.
#include "recording/recording.h"

#include <cstddef>
#include <ctime>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torv {

// How many runs stay; the oldest beyond them are deleted as a new one begins.
constexpr std::size_t kKeptRecordings = 20;

// $XDG_STATE_HOME/ostravel/recordings, or $HOME/.local/state/ostravel/recordings when
// XDG_STATE_HOME is unset, empty or not absolute; empty when HOME is no absolute path
// either. Either argument may be null.
std::string keptRecordingsFolder(const char* stateHome, const char* home);
// The same from this process's environment.
std::string keptRecordingsFolder();

// The name of a run that began at `localStart`: "2026-12-17_14-03-05.ostravel-recording"
// for the first run of that second (`copy` 1), "2026-12-17_14-03-05-2.ostravel-recording"
// for the second, up to kMaxKeptCopies.
std::string keptRecordingName(const std::tm& localStart, int copy);
constexpr int kMaxKeptCopies = 99;

// Where a name stands among the kept runs: its start time as written, then its copy.
struct KeptRecordingName {
    std::string stamp; // "2026-12-17_14-03-05"
    int copy = 1;
};
// Nothing for any name that keptRecordingName would not have made.
std::optional<KeptRecordingName> parseKeptRecordingName(const std::string& name);

// Of the file names in the folder, those of kept runs that are not among the `keep`
// newest, oldest first. A name of any other pattern is never among them.
std::vector<std::string> keptRecordingsToPrune(const std::vector<std::string>& names, std::size_t keep);

// The kept runs in `folder`: regular files of the naming alone (no links, no folders),
// by name, oldest first. Nothing when the folder cannot be read.
std::vector<std::string> keptRecordingFiles(const std::string& folder);

// Deletes the kept runs of `folder` beyond the `keep` newest, and nothing else; never
// `spare`, the name of the run just begun, which a clock set back makes the oldest.
void pruneKeptRecordings(const std::string& folder, std::size_t keep = kKeptRecordings, const std::string& spare = {});

// The path of the newest kept run; empty when there is none.
std::string newestKeptRecording();

// Makes the folder (mode 0700, with the folders above it as needed) and a new recording
// in it named after `localStart`, taking the next copy where the name is taken, then
// deletes the runs beyond the newest kKeptRecordings. Throws std::runtime_error, naming
// the file and the reason in plain words, when it cannot.
std::unique_ptr<RecordingWriter> startKeptRecording(const std::string& folder, const std::tm& localStart);

// The run about to begin, kept in keptRecordingsFolder() under the local time now; null,
// after one line on `err`, when it cannot be: the game then plays on unrecorded.
std::unique_ptr<RecordingWriter> keepThisRun(std::ostream& err);

} // namespace Torv
