// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every run is kept without being asked for: the entry records it into a folder of the
// player's state, one file per run named by the local time its first game began, and
// keeps only the newest of them; the viewer plays the newest. Which is newest is told
// by the files' own age, not by their names, which a clock set wrong or a file copied
// in can make say anything; and a run that another game is still writing is never
// touched. The folder, the names and the choice of what to delete are pure functions,
// tested apart from the disk.
#include "recording/recording.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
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

// A kept run in the folder: its name and when it was last written (nanoseconds since
// the epoch, as the file system keeps it).
struct KeptRun {
    std::string name;
    std::int64_t modified = 0;
};

// How far ahead of the clock a file's time may be and still be believed: a file
// system on another machine may run a little ahead. A file written later than that
// was written under a clock set ahead, and its age is unknown.
constexpr std::int64_t kClockSlackNanoseconds = 60LL * 1000000000LL;

// The kept runs among `runs` (names of any other pattern are dropped), oldest first as
// of the time `now`: by when they were last written, a time past now (and the slack)
// counting as older than any other, so that a clock once set ahead never makes a run
// look newer than the one just played; runs of the same time by their names.
std::vector<KeptRun> keptRunsByAge(std::vector<KeptRun> runs, std::int64_t now);

// Of the runs in the folder, the names of those that are not among the `keep` newest,
// oldest first (keptRunsByAge). A name of any other pattern is never among them, nor one
// of `spared` (the runs that hold a record or that the player marked), which are not
// counted among the `keep` either.
std::vector<std::string> keptRecordingsToPrune(const std::vector<KeptRun>& runs, std::size_t keep, std::int64_t now,
                                               const std::set<std::string>& spared = {});

// The kept runs in `folder`: regular files of the naming alone (no links, no folders),
// oldest first as of now. Nothing when the folder cannot be read.
std::vector<KeptRun> keptRecordingFiles(const std::string& folder);

// Where the file system keeps no locks, whether another game is writing a run cannot
// be told: a run written this recently is never deleted there.
constexpr std::int64_t kUnlockedSpareNanoseconds = 24LL * 3600LL * 1000000000LL;

// Deletes the kept runs of `folder` beyond the `keep` newest, and nothing else: never
// `spare`, the name of the run just begun, nor a run that another game is writing
// (live_file.h), whatever its age, nor one of `spared`; on a file system without locks,
// no run written in the last kUnlockedSpareNanoseconds.
void pruneKeptRecordings(const std::string& folder, std::size_t keep = kKeptRecordings, const std::string& spare = {},
                         const std::set<std::string>& spared = {});

// The path of the run played last: the newest kept run that no game is writing, or the
// newest of all when every one is being written; empty when there is none.
std::string newestKeptRecording();

// Makes the folder (mode 0700, with the folders above it as needed) and a new recording
// in it named after `localStart`, taking the next copy where the name is taken, then
// deletes the runs beyond the newest kKeptRecordings but `spared`. Throws
// std::runtime_error, naming the file and the reason in plain words, when it cannot.
std::unique_ptr<RecordingWriter> startKeptRecording(const std::string& folder, const std::tm& localStart,
                                                    const std::set<std::string>& spared = {});

// The run about to begin, kept in keptRecordingsFolder() under the local time now; null,
// after one line on `err`, when it cannot be: the game then plays on unrecorded.
// The clean-up spares `spared`.
std::unique_ptr<RecordingWriter> keepThisRun(std::ostream& err, const std::set<std::string>& spared = {});

} // namespace Torv
