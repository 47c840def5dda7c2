// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The kept runs: where the folder is, how a run is named, which runs go when a new one
// begins, and that nothing else in the folder is ever touched: not a file of another
// name, a link or a folder of the naming, nor a name another run has taken.
#include "replay/kept_recordings.h"

#include "game/game_version.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace Torv;
namespace fs = std::filesystem;

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Names of runs from second `first` on, one a second, oldest first.
std::vector<std::string> runsOf(int first, int count) {
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) {
        names.push_back(keptRecordingName(at(2026, 12, 17, 14, i / 60, i % 60), 1));
    }
    return names;
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(KeptRecordings, TheFolderIsTheStateHomesOrTheHomes) {
    struct Case {
        const char* stateHome;
        const char* home;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"/s", "/h", "/s/ostravel/recordings"},
        {"/s/", "/h", "/s/ostravel/recordings"},
        {nullptr, "/h", "/h/.local/state/ostravel/recordings"},
        {"", "/h", "/h/.local/state/ostravel/recordings"},
        {"state", "/h", "/h/.local/state/ostravel/recordings"}, // not absolute: ignored
        {"/s", nullptr, "/s/ostravel/recordings"},
        {nullptr, nullptr, ""},
        {"state", "home", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptRecordingsFolder(c.stateHome, c.home), c.folder)
            << (c.stateHome ? c.stateHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(KeptRecordings, ARunIsNamedByItsStartAndEveryNameReadsBack) {
    struct Case {
        std::tm start;
        int copy;
        std::string name;
    };
    const std::vector<Case> cases = {
        {at(2026, 12, 17, 14, 3, 5), 1, "2026-12-17_14-03-05.ostravel-recording"},
        {at(2026, 12, 17, 14, 3, 5), 2, "2026-12-17_14-03-05-2.ostravel-recording"},
        {at(2027, 1, 2, 0, 0, 0), kMaxKeptCopies, "2027-01-02_00-00-00-99.ostravel-recording"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptRecordingName(c.start, c.copy), c.name);
        const auto parsed = parseKeptRecordingName(c.name);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->stamp, c.name.substr(0, 19));
        EXPECT_EQ(parsed->copy, c.copy) << c.name;
    }
}

TEST(KeptRecordings, NoOtherNameIsTakenForARun) {
    for (const char* name : {
             "notes.txt",
             "",
             ".ostravel-recording",
             "2026-12-17_14-03-05.ostravel-recording.bak",
             "2026-12-17_14-03-05.ostravel-recording~",
             "x2026-12-17_14-03-05.ostravel-recording",
             "2026-12-17 14-03-05.ostravel-recording",
             "2026-12-17_14-03-5.ostravel-recording",
             "2026-12-17_14-03-05.ostravel-Recording",
             "2026-12-17_14-03-05-1.ostravel-recording", // the first copy has no number
             "2026-12-17_14-03-05-02.ostravel-recording",
             "2026-12-17_14-03-05-100.ostravel-recording",
             "2026-12-17_14-03-05-.ostravel-recording",
             "2026-12-17_14-03-05_2.ostravel-recording",
             "2026-12-17_14-03-05-+2.ostravel-recording",
             "2026-12-17_14:03:05.ostravel-recording",
         }) {
        EXPECT_FALSE(parseKeptRecordingName(name)) << name;
    }
}

TEST(KeptRecordings, TheOldestOfOursGoAndNothingElse) {
    const std::vector<std::string> twenty = runsOf(10, 20);
    const std::string oldest = keptRecordingName(at(2026, 12, 17, 14, 0, 9), 1);
    struct Case {
        std::string what;
        std::vector<std::string> names;
        std::size_t keep;
        std::vector<std::string> pruned;
    };
    std::vector<std::string> twentyOne = twenty;
    twentyOne.insert(twentyOne.begin() + 7, oldest);
    std::vector<std::string> withOthers = twentyOne;
    withOthers.insert(withOthers.end(), {"notes.txt", "2000-01-01_00-00-00.ostravel-recording.bak",
                                         "2000-01-01_00-00-00-1.ostravel-recording"});
    const std::vector<Case> cases = {
        {"twenty stay", twenty, 20, {}},
        {"the oldest of 21 goes, wherever it is listed", twentyOne, 20, {oldest}},
        {"names of other patterns stay, older as they look", withOthers, 20, {oldest}},
        {"keeping fewer", twenty, 17, {twenty[0], twenty[1], twenty[2]}},
        {"a second's later copies are newer, -10 after -9",
         {"2026-12-17_14-03-05-10.ostravel-recording", "2026-12-17_14-03-05-9.ostravel-recording",
          "2026-12-17_14-03-05.ostravel-recording", "2026-12-17_14-03-06.ostravel-recording"},
         2,
         {"2026-12-17_14-03-05.ostravel-recording", "2026-12-17_14-03-05-9.ostravel-recording"}},
        {"none when nothing is of ours", {"a", "b"}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptRecordingsToPrune(c.names, c.keep), c.pruned) << c.what;
    }
}

TEST(KeptRecordings, PruningOnDiskLeavesLinksFoldersAndOtherFilesAlone) {
    Torv::Test::TempDir dir;
    const fs::path folder = dir.path();
    Torv::Test::TempDir elsewhere;
    const fs::path target = fs::path(elsewhere.path()) / "precious";
    writeFile(target, "precious\n");
    // The decoys carry the oldest names of all: they would go first if they were taken.
    fs::create_symlink(target, folder / keptRecordingName(at(2001, 1, 1, 0, 0, 0), 1));
    fs::create_directory(folder / keptRecordingName(at(2001, 1, 1, 0, 0, 1), 1));
    writeFile(folder / "2001-01-01_00-00-02.ostravel-recording.bak", "mine\n");
    writeFile(folder / "notes.txt", "mine\n");
    const std::vector<std::string> runs = runsOf(0, kKeptRecordings + 2);
    for (const std::string& name : runs) {
        writeFile(folder / name, "run\n");
    }
    std::set<std::string> expected = entriesOf(folder);
    expected.erase(runs[0]);
    expected.erase(runs[1]);

    EXPECT_EQ(keptRecordingFiles(folder.string()), std::vector<std::string>(runs.begin(), runs.end()));
    pruneKeptRecordings(folder.string());
    EXPECT_EQ(entriesOf(folder), expected);
    EXPECT_EQ(readFile(target), "precious\n");
}

TEST(KeptRecordings, ANewRunMakesItsFolderPrivateAndNeverTakesAName) {
    Torv::Test::TempDir dir;
    const fs::path folder = fs::path(dir.path()) / "state" / "ostravel" / "recordings";
    const std::tm start = at(2026, 12, 17, 14, 3, 5);

    const auto first = startKeptRecording(folder.string(), start);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, (folder / "2026-12-17_14-03-05.ostravel-recording").string());
    for (const fs::path& made : {folder.parent_path().parent_path(), folder.parent_path(), folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }

    // A link planted on the next name is neither followed nor replaced.
    Torv::Test::TempDir elsewhere;
    const fs::path target = fs::path(elsewhere.path()) / "precious";
    writeFile(target, "precious\n");
    fs::create_symlink(target, folder / "2026-12-17_14-03-05-2.ostravel-recording");
    const auto third = startKeptRecording(folder.string(), start);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->path, (folder / "2026-12-17_14-03-05-3.ostravel-recording").string());
    EXPECT_EQ(readFile(target), "precious\n");
    EXPECT_EQ(readFile(first->path), "ostravel-recording 2\nversion " + versionText() + "\n");
    EXPECT_TRUE(fs::is_symlink(folder / "2026-12-17_14-03-05-2.ostravel-recording"));
}

TEST(KeptRecordings, ARunBegunUnderAClockSetBackIsKept) {
    Torv::Test::TempDir dir;
    const fs::path folder = dir.path();
    for (const std::string& name : runsOf(0, kKeptRecordings)) {
        writeFile(folder / name, "run\n");
    }
    const auto writer = startKeptRecording(folder.string(), at(2001, 1, 1, 0, 0, 0));
    ASSERT_TRUE(writer);
    EXPECT_TRUE(fs::exists(writer->path));
    EXPECT_EQ(keptRecordingFiles(folder.string()).size(), kKeptRecordings + 1);
}

TEST(KeptRecordings, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    Torv::Test::TempDir dir;
    const fs::path file = fs::path(dir.path()) / "file";
    writeFile(file, "");
    try {
        startKeptRecording((file / "ostravel" / "recordings").string(), at(2026, 12, 17, 14, 3, 5));
        FAIL() << "a recording was made under a file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot record to " + (file / "ostravel/recordings/2026-12-17_14-03-05.ostravel-recording").string() +
                      ": cannot make the folder " + file.string() + ": Not a directory");
    }
}

TEST(KeptRecordings, TheNewestRunIsTheLatestStartedOrNone) {
    Torv::Test::TempDir dir;
    ::setenv("XDG_STATE_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(newestKeptRecording(), "");
    const fs::path folder = fs::path(dir.path()) / "ostravel" / "recordings";
    fs::create_directories(folder);
    writeFile(folder / "notes.txt", "");
    EXPECT_EQ(newestKeptRecording(), "");
    for (const char* name : {"2026-12-17_14-03-05-2.ostravel-recording", "2026-12-17_14-03-05.ostravel-recording",
                             "2025-12-31_23-59-59.ostravel-recording"}) {
        writeFile(folder / name, "");
    }
    fs::create_directory(folder / "2027-01-01_00-00-00.ostravel-recording");
    EXPECT_EQ(newestKeptRecording(), (folder / "2026-12-17_14-03-05-2.ostravel-recording").string());
    ::unsetenv("XDG_STATE_HOME");
}

} // namespace
