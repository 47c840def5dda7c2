// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The kept runs: where the folder is, how a run is named, which runs go when a new one
// begins (the oldest by the files' own age, whatever their names say), and that nothing
// else in the folder is ever touched: not a file of another name, a link or a folder of
// the naming, a name another run has taken, nor a run another game is still writing.
#include "replay/kept_recordings.h"
#include "replay/records_file.h"

#include "files/live_file.h"
#include "game/game_version.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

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

constexpr std::int64_t kSecond = 1000000000LL;
constexpr std::int64_t kDay = 86400 * kSecond;
// An afternoon in 2026, as "now" for the pure functions.
constexpr std::int64_t kNow = 1797516000LL * kSecond;

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Sets when `path` was last written, in nanoseconds since the epoch.
void setModified(const fs::path& path, std::int64_t modified) {
    const timespec times[2] = {{modified / kSecond, modified % kSecond}, {modified / kSecond, modified % kSecond}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::int64_t now() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * kSecond + t.tv_nsec;
}

// Runs of the given names written a minute apart in the order given, the last one an
// hour before `until`.
std::vector<KeptRun> writtenInOrder(const std::vector<std::string>& names, std::int64_t until = kNow) {
    std::vector<KeptRun> runs;
    for (std::size_t i = 0; i < names.size(); ++i) {
        runs.push_back({names[i], until - 3600 * kSecond - static_cast<std::int64_t>(names.size() - i) * 60 * kSecond});
    }
    return runs;
}

std::vector<std::string> namesOf(const std::vector<KeptRun>& runs) {
    std::vector<std::string> names;
    for (const KeptRun& run : runs) {
        names.push_back(run.name);
    }
    return names;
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

TEST(KeptRecordings, TheOldestOfOursByAgeGoAndNothingElse) {
    const std::vector<std::string> twenty = runsOf(10, 20);
    const std::string oldest = keptRecordingName(at(2026, 12, 17, 14, 0, 9), 1);
    struct Case {
        std::string what;
        std::vector<KeptRun> runs;
        std::size_t keep;
        std::vector<std::string> pruned;
    };
    std::vector<KeptRun> twentyOne = writtenInOrder(twenty);
    twentyOne.insert(twentyOne.begin() + 7, {oldest, kNow - 2 * kDay});
    std::vector<KeptRun> withOthers = twentyOne;
    for (const char* other :
         {"notes.txt", "2000-01-01_00-00-00.ostravel-recording.bak", "2000-01-01_00-00-00-1.ostravel-recording"}) {
        withOthers.push_back({other, kNow - 10 * kDay});
    }
    // Named as the newest, written first: a run copied in, or made under a clock set
    // ahead and corrected since.
    std::vector<KeptRun> namedAhead = writtenInOrder(twenty);
    namedAhead.insert(namedAhead.begin(), {"2099-01-01_00-00-00.ostravel-recording", kNow - kDay});
    // Written under a clock that was ahead: a time later than now is no age at all.
    std::vector<KeptRun> writtenAhead = writtenInOrder(twenty);
    writtenAhead.push_back({"2026-12-18_09-00-00.ostravel-recording", kNow + kDay});
    std::vector<KeptRun> aLittleAhead = writtenInOrder(twenty);
    aLittleAhead.push_back({"2026-12-18_09-00-00.ostravel-recording", kNow + kClockSlackNanoseconds});
    const std::vector<KeptRun> sameTime = {{"2026-12-17_14-03-05-10.ostravel-recording", kNow},
                                           {"2026-12-17_14-03-05-9.ostravel-recording", kNow},
                                           {"2026-12-17_14-03-05.ostravel-recording", kNow},
                                           {"2026-12-17_14-03-06.ostravel-recording", kNow}};
    const std::vector<Case> cases = {
        {"twenty stay", writtenInOrder(twenty), 20, {}},
        {"the oldest of 21 goes, wherever it is listed", twentyOne, 20, {oldest}},
        {"names of other patterns stay, older as they are", withOthers, 20, {oldest}},
        {"keeping fewer", writtenInOrder(twenty), 17, {twenty[0], twenty[1], twenty[2]}},
        {"the age decides, not the name", namedAhead, 20, {"2099-01-01_00-00-00.ostravel-recording"}},
        {"a time ahead of the clock counts as the oldest",
         writtenAhead,
         20,
         {"2026-12-18_09-00-00.ostravel-recording"}},
        {"a time ahead by less than the slack is believed", aLittleAhead, 20, {twenty[0]}},
        {"runs of the same time go by their names, -10 after -9",
         sameTime,
         2,
         {"2026-12-17_14-03-05.ostravel-recording", "2026-12-17_14-03-05-9.ostravel-recording"}},
        {"none when nothing is of ours", {{"a", 0}, {"b", 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptRecordingsToPrune(c.runs, c.keep, kNow), c.pruned) << c.what;
    }
}

TEST(KeptRecordings, PruningOnDiskLeavesLinksFoldersAndOtherFilesAlone) {
    Torv::Test::TempDir dir;
    const fs::path folder = dir.path();
    Torv::Test::TempDir elsewhere;
    const fs::path target = fs::path(elsewhere.path()) / "precious";
    writeFile(target, "precious\n");
    // The decoys are the oldest of all: they would go first if they were taken.
    const std::int64_t longAgo = now() - 1000 * kDay;
    fs::create_symlink(target, folder / keptRecordingName(at(2001, 1, 1, 0, 0, 0), 1));
    fs::create_directory(folder / keptRecordingName(at(2001, 1, 1, 0, 0, 1), 1));
    writeFile(folder / "2001-01-01_00-00-02.ostravel-recording.bak", "mine\n");
    writeFile(folder / "notes.txt", "mine\n");
    for (const std::string& decoy :
         {keptRecordingName(at(2001, 1, 1, 0, 0, 0), 1), keptRecordingName(at(2001, 1, 1, 0, 0, 1), 1),
          std::string("2001-01-01_00-00-02.ostravel-recording.bak"), std::string("notes.txt")}) {
        setModified(folder / decoy, longAgo);
    }
    const std::vector<std::string> runs = runsOf(0, kKeptRecordings + 2);
    for (const KeptRun& run : writtenInOrder(runs, now())) {
        writeFile(folder / run.name, "run\n");
        setModified(folder / run.name, run.modified);
    }
    std::set<std::string> expected = entriesOf(folder);
    expected.erase(runs[0]);
    expected.erase(runs[1]);

    EXPECT_EQ(namesOf(keptRecordingFiles(folder.string())), runs);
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

TEST(KeptRecordings, RunsBegunAfterRunsNamedInTheFutureAreKeptAndTheOldestPlantedGo) {
    // Twenty runs named in the future (a clock once set ahead, a time zone further
    // east, a friend's runs copied in), written an hour ago, or written under that clock.
    struct Case {
        std::string what;
        std::int64_t writtenFrom; // the first planted run; the others a minute apart
    };
    const std::vector<Case> cases = {
        {"written before", now() - 3600 * kSecond},
        {"written under a clock set ahead", now() + 30 * kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Torv::Test::TempDir dir;
        const fs::path folder = dir.path();
        std::vector<std::string> planted;
        for (int day = 1; day <= static_cast<int>(kKeptRecordings); ++day) {
            planted.push_back(keptRecordingName(at(2099, 1, day, 12, 0, 0), 1));
            writeFile(folder / planted.back(), "ostravel-recording 1\n");
            setModified(folder / planted.back(), c.writtenFrom + (day - 1) * 60 * kSecond);
        }
        const std::time_t started = std::time(nullptr);
        std::tm local{};
        localtime_r(&started, &local);
        std::vector<std::string> played;
        for (int run = 0; run < 2; ++run) {
            const auto writer = startKeptRecording(folder.string(), local);
            ASSERT_TRUE(writer);
            writer->beginGame(1, {});
            writer->frame(0, sf::microseconds(16666));
            ASSERT_TRUE(writer->finish()) << writer->problem;
            played.push_back(fs::path(writer->path).filename().string());
        }
        std::set<std::string> expected(planted.begin() + 2, planted.end());
        expected.insert(played.begin(), played.end());
        EXPECT_EQ(entriesOf(folder), expected);
        EXPECT_EQ(namesOf(keptRecordingFiles(folder.string())).back(), played.back());
    }
}

TEST(KeptRecordings, ARecordRunAndAMarkedRunOutliveLaterRunsAndTheOthersArePrunedToTwenty) {
    Torv::Test::TempDir dir;
    const fs::path folder = fs::path(dir.path()) / "recordings";
    const std::string recordsFile = dir.path() + "/records.ini";
    const std::time_t started = std::time(nullptr);
    std::tm local{};
    localtime_r(&started, &local);
    // Each run as the game starts one: its records read, the runs they name spared.
    const auto playRun = [&](const std::function<void(RecordsKeeper&, const std::string& name)>& after) {
        std::ostringstream err;
        RecordsKeeper records(recordsFile, err);
        const auto writer = startKeptRecording(folder.string(), local, records.records().sparedRuns());
        writer->beginGame(1, {});
        writer->frame(0, sf::microseconds(16666));
        EXPECT_TRUE(writer->finish()) << writer->problem;
        const std::string name = fs::path(writer->path).filename().string();
        after(records, name);
        EXPECT_EQ(err.str(), "");
        return name;
    };
    const std::string recordRun = playRun([](RecordsKeeper& records, const std::string& name) {
        EXPECT_EQ(records.gameEnded(RecordedEnd{GameEnding::Won, sf::seconds(90), 5400, 5, 1}, name, 1),
                  "New record: fastest win 1:30, longest game 1:30, most keys 5, most demons destroyed 1");
    });
    const std::string markedRun =
        playRun([](RecordsKeeper& records, const std::string& name) { EXPECT_TRUE(records.mark(name, true)); });
    std::vector<std::string> later;
    for (int run = 0; run < 25; ++run) {
        // Shorter games, which set no record.
        later.push_back(playRun([](RecordsKeeper& records, const std::string& name) {
            EXPECT_EQ(records.gameEnded(RecordedEnd{GameEnding::Lost, sf::seconds(10), 600, 0, 0}, name, 1), "");
        }));
    }
    std::set<std::string> expected(later.end() - static_cast<long>(kKeptRecordings), later.end());
    expected.insert(recordRun);
    expected.insert(markedRun);
    EXPECT_EQ(entriesOf(folder), expected);

    // Unmarked, the run goes with the next clean-up, the record's run stays.
    std::ostringstream err;
    RecordsKeeper(recordsFile, err).mark(markedRun, false);
    playRun([](RecordsKeeper&, const std::string&) {});
    const std::set<std::string> left = entriesOf(folder);
    EXPECT_EQ(left.count(markedRun), 0u);
    EXPECT_EQ(left.count(recordRun), 1u);
    EXPECT_EQ(left.size(), kKeptRecordings + 1);
}

TEST(KeptRecordings, ARunAnotherGameIsWritingIsNeverDeleted) {
    Torv::Test::TempDir dir;
    const fs::path folder = dir.path();
    const std::string older = keptRecordingName(at(2026, 12, 17, 14, 0, 0), 1);
    writeFile(folder / older, "ostravel-recording 1\n");
    setModified(folder / older, now() - 2 * kDay);
    RecordingWriter live((folder / keptRecordingName(at(2026, 12, 17, 14, 0, 1), 1)).string(), "ostravel 1.0.0");
    // The game writing it has not written for a day, so it is the oldest but one.
    setModified(live.path, now() - kDay);
    const std::string newer = keptRecordingName(at(2026, 12, 17, 14, 0, 2), 1);
    writeFile(folder / newer, "ostravel-recording 1\n");

    pruneKeptRecordings(folder.string(), 1);
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{fs::path(live.path).filename().string(), newer}));
    // Once written whole, it is a run like any other.
    ASSERT_TRUE(live.finish());
    pruneKeptRecordings(folder.string(), 1);
    EXPECT_EQ(entriesOf(folder), std::set<std::string>{newer});
}

// A file system that keeps no locks, as some network file systems are mounted.
int noLocks(int, int) {
    errno = ENOLCK;
    return -1;
}

TEST(KeptRecordings, WhereLocksAreRefusedNoRunOfTheLastDayIsDeleted) {
    Torv::Test::TempDir dir;
    const fs::path folder = dir.path();
    setLockCall(noLocks);
    // Five runs of last week, then 25 of the last day, the oldest of these just inside it.
    const std::vector<std::string> names = runsOf(0, 30);
    for (std::size_t i = 0; i < names.size(); ++i) {
        writeFile(folder / names[i], "ostravel-recording 1\n");
        const std::int64_t age = i < 5 ? 7 * kDay : kDay - 600 * kSecond - static_cast<std::int64_t>(i) * kSecond;
        setModified(folder / names[i], now() - age);
    }
    // A new run begins: its writer cannot mark it, and the clean-up cannot tell
    // whether another game writes any of the last day's.
    const std::unique_ptr<RecordingWriter> writer = startKeptRecording(folder.string(), at(2026, 12, 18, 9, 0, 0));
    pruneKeptRecordings(folder.string(), kKeptRecordings);
    setLockCall(nullptr);
    std::set<std::string> expected(names.begin() + 5, names.end());
    expected.insert(fs::path(writer->path).filename().string());
    EXPECT_EQ(entriesOf(folder), expected);

    // With locks, the same folder keeps its newest 20.
    ASSERT_TRUE(writer->finish());
    pruneKeptRecordings(folder.string(), kKeptRecordings);
    EXPECT_EQ(entriesOf(folder).size(), kKeptRecordings);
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

TEST(KeptRecordings, TheRunToWatchIsTheOnePlayedLast) {
    Torv::Test::TempDir dir;
    ::setenv("XDG_STATE_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(newestKeptRecording(), "");
    const fs::path folder = fs::path(dir.path()) / "ostravel" / "recordings";
    fs::create_directories(folder);
    writeFile(folder / "notes.txt", "");
    EXPECT_EQ(newestKeptRecording(), "");
    // (name, written days ago): the name that looks newest was played first.
    const std::vector<std::pair<std::string, int>> runs = {{"2026-12-17_14-03-05-2.ostravel-recording", 3},
                                                           {"2026-12-17_14-03-05.ostravel-recording", 1},
                                                           {"2025-12-31_23-59-59.ostravel-recording", 2}};
    for (const auto& [name, daysAgo] : runs) {
        writeFile(folder / name, "");
        setModified(folder / name, now() - daysAgo * kDay);
    }
    fs::create_directory(folder / "2027-01-01_00-00-00.ostravel-recording");
    EXPECT_EQ(newestKeptRecording(), (folder / "2026-12-17_14-03-05.ostravel-recording").string());

    // A run another game is writing now is not one that was played.
    {
        RecordingWriter live((folder / "2026-12-18_10-00-00.ostravel-recording").string(), "ostravel 1.0.0");
        EXPECT_EQ(newestKeptRecording(), (folder / "2026-12-17_14-03-05.ostravel-recording").string());
    }
    EXPECT_EQ(newestKeptRecording(), (folder / "2026-12-18_10-00-00.ostravel-recording").string());
    ::unsetenv("XDG_STATE_HOME");
}

} // namespace
