// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's records: which game sets which record (the first game, ties, each
// ending, a game closed mid-way, a game whose end is unknown), what the end card says
// of them, the records file read back as written, and the hostile files of the
// settings' set, each read without harm and an unreadable one set aside, never
// overwritten, as the keeper starts.
#include "replay/personal_records.h"
#include "replay/records_file.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

namespace {

using namespace Torv;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RecordedEnd ended(GameEnding ending, int seconds, int keys = 0, int demons = 0) {
    return RecordedEnd{ending, sf::microseconds(seconds * 1000000LL), seconds * 60, keys, demons};
}

const std::string kRun = "2026-12-17_14-03-05.ostravel-recording";

TEST(PersonalRecords, EachGameSetsTheRecordsItBeatsAndATieLeavesTheFirst) {
    struct Step {
        const char* what;
        std::optional<RecordedEnd> end; // none: a game of a recording without end lines
        std::vector<RecordKind> sets;
        std::string note;
    };
    using K = RecordKind;
    const std::vector<Step> steps = {
        {"a first game lost, without keys or demons",
         ended(GameEnding::Lost, 30),
         {K::LongestGame},
         "New record: longest game 0:30"},
        {"a game closed mid-way, longer and richer, sets none", ended(GameEnding::Closed, 900, 4, 9), {}, ""},
        {"a game of an older recording sets none", std::nullopt, {}, ""},
        {"a first win",
         ended(GameEnding::Won, 161, 5, 2),
         {K::FastestWin, K::LongestGame, K::MostKeys, K::MostDemons},
         "New record: fastest win 2:41, longest game 2:41, most keys 5, most demons destroyed 2"},
        {"a tie in every record", ended(GameEnding::Won, 161, 5, 2), {}, ""},
        {"given up, with more demons",
         ended(GameEnding::GaveUp, 20, 0, 3),
         {K::MostDemons},
         "New record: most demons destroyed 3"},
        {"a faster win, shorter than the longest",
         ended(GameEnding::Won, 100, 1, 0),
         {K::FastestWin},
         "New record: fastest win 1:40"},
        {"an hour lost",
         ended(GameEnding::Lost, 3762, 6, 3),
         {K::LongestGame, K::MostKeys},
         "New record: longest game 1:02:42, most keys 6"},
    };
    PersonalRecords records;
    int game = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ++game;
        const PersonalRecords before = records;
        std::vector<RecordKind> sets;
        if (step.end) {
            sets = takeGameEnd(records, *step.end, "2026-12-17 14:03", kRun, game);
        }
        EXPECT_EQ(sets, step.sets);
        EXPECT_EQ(newRecordNote(records, sets), step.note);
        for (const RecordKind kind : kAllRecordKinds) {
            const bool set = std::find(sets.begin(), sets.end(), kind) != sets.end();
            if (set) {
                EXPECT_EQ(records[kind].game, game) << recordLabel(kind);
                EXPECT_EQ(records[kind].run, kRun);
            } else {
                EXPECT_EQ(records[kind], before[kind]) << recordLabel(kind);
            }
        }
    }
    // The tie left the fastest win where a tie found it until a faster one came: game 7.
    EXPECT_EQ(records[RecordKind::FastestWin].game, 7);
    EXPECT_EQ(records[RecordKind::MostDemons].game, 6);
    EXPECT_EQ(records[RecordKind::MostDemons].value, 3);
    EXPECT_EQ(records[RecordKind::LongestGame].value, 3762000000LL);
}

TEST(RecordsFile, WhatTheGameWritesReadsBackTheSameWithoutAWord) {
    PersonalRecords records;
    takeGameEnd(records, ended(GameEnding::Won, 161, 5, 2), "2026-12-17 14:03", kRun, 3);
    takeGameEnd(records, ended(GameEnding::Lost, 400, 0, 0), "2026-12-18 09:00", "", 1);
    records.marked = {"2026-12-01_10-00-00.ostravel-recording", "2026-12-02_10-00-00-2.ostravel-recording"};
    const RecordsReading read = parseRecords(recordsText(records), "records.ini");
    EXPECT_TRUE(read.warnings.empty()) << ::testing::PrintToString(read.warnings);
    EXPECT_FALSE(read.unreadable);
    for (const RecordKind kind : kAllRecordKinds) {
        EXPECT_EQ(read.records[kind], records[kind]) << recordLabel(kind);
    }
    EXPECT_EQ(read.records.marked, records.marked);
    EXPECT_EQ(read.records.sparedRuns(), (std::set<std::string>{kRun, "2026-12-01_10-00-00.ostravel-recording",
                                                                "2026-12-02_10-00-00-2.ostravel-recording"}));
}

TEST(RecordsFile, LinesItCannotTakeAreNamedAndAtMostTenSaid) {
    const std::string text = "[fastest_win]\nvalue = 161000000\ndate = 2026-12-17 14:03\nrun = ../../etc/passwd\n"
                             "game = 3\n"
                             "[longest_game]\nvalue = -5\ndate = 2026-12-17 14:03\ngame = 1\n"
                             "[most_keys]\nvalue = 4\ndate = yesterday\ngame = 2\ncolour = red\n"
                             "[kept]\nrun = /home/x/.bashrc\nrun = 2026-12-01_10-00-00.ostravel-recording\n"
                             "[most_demons]\nvalue = 3\ndate = 2026-12-17 14:03\ngame = 0\nthis is no value\n";
    const RecordsReading read = parseRecords(text, "R");
    EXPECT_FALSE(read.unreadable);
    EXPECT_TRUE(read.records[RecordKind::FastestWin].set);
    EXPECT_EQ(read.records[RecordKind::FastestWin].run, "");
    EXPECT_FALSE(read.records[RecordKind::LongestGame].set);
    EXPECT_FALSE(read.records[RecordKind::MostKeys].set);
    EXPECT_FALSE(read.records[RecordKind::MostDemons].set);
    EXPECT_EQ(read.records.marked, std::set<std::string>{"2026-12-01_10-00-00.ostravel-recording"});
    const std::vector<std::string> expected = {
        "R: line 4: run takes the name of a kept run or \"not kept\", not '../../etc/passwd'",
        "R: line 7: value takes a whole number (microseconds of game time, or a count), not '-5'",
        "R: line 7: the record longest_game lacks its value, date or game; it is dropped",
        "R: line 11: the record most_keys lacks its value, date or game; it is dropped",
        "R: line 12: date takes a local time such as 2026-12-17 14:03, not 'yesterday'",
        "R: line 14: a record has no 'colour'; this line is ignored",
        "R: line 16: the section [kept] takes lines run = NAME of a kept run, not 'run = /home/x/.bashrc'",
        "R: line 19: the record most_demons lacks its value, date or game; it is dropped",
        "R: line 21: game takes a game's number, not '0'",
        "R: line 22: 'this is no value' is not a value, which is written as name = value",
    };
    EXPECT_EQ(read.warnings, expected);

    std::string many;
    for (int i = 0; i < 25; ++i) {
        many += "[no_such_record]\nvalue = 1\n";
    }
    const RecordsReading flood = parseRecords(many, "R");
    ASSERT_EQ(flood.warnings.size(), kMostRecordsWarnings + 1);
    EXPECT_EQ(flood.warnings.back(), "R: 15 more lines it cannot take");
}

// Files that cannot be read at all, made on the disk as a player (or anyone) might.
struct Unreadable {
    std::string name;
    std::function<void(const std::string& path)> make;
    bool setAside; // a regular file goes aside; anything else stays, a link too
};

void PrintTo(const Unreadable& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableRecords : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableRecords, AreSetAsideNeverOverwrittenAndTheRecordsStartAfresh) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/records.ini";
    GetParam().make(path);
    // What an earlier run set aside stays as it is.
    std::ofstream(path + ".unreadable") << "an earlier unreadable file\n";
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);

    std::ostringstream err;
    RecordsKeeper keeper(path, err);
    EXPECT_FALSE(keeper.records().records[0].set);
    EXPECT_EQ(readAll(path + ".unreadable"), "an earlier unreadable file\n");
    const std::string note = keeper.gameEnded(ended(GameEnding::Lost, 30), kRun, 1);
    EXPECT_EQ(note, "New record: longest game 0:30");
    struct stat aside {};
    if (GetParam().setAside) {
        ASSERT_EQ(::lstat((path + ".unreadable-2").c_str(), &aside), 0) << err.str();
        EXPECT_EQ(aside.st_ino, before.st_ino) << "the very file went aside";
        EXPECT_NE(err.str().find("is kept as " + path + ".unreadable-2; new records start afresh"), std::string::npos)
            << err.str();
        EXPECT_EQ(parseRecords(readAll(path), path).records[RecordKind::LongestGame].value, 30000000);
    } else {
        EXPECT_NE(::lstat((path + ".unreadable-2").c_str(), &aside), 0);
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "what is no file stays where it is";
        EXPECT_NE(err.str().find("the records are not kept this time"), std::string::npos) << err.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, UnreadableRecords,
    ::testing::Values(
        Unreadable{"binary_junk",
                   [](const std::string& path) {
                       std::mt19937 random(7);
                       std::ofstream out(path, std::ios::binary);
                       out << "[most_keys]\n";
                       for (int i = 0; i < 4096; ++i) {
                           out.put(static_cast<char>(random() & 0xff));
                       }
                   },
                   true},
        // A gibibyte without a line end, sparse on the disk: only its start is ever read.
        Unreadable{"a_line_of_a_gibibyte",
                   [](const std::string& path) {
                       const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                       ASSERT_GE(fd, 0);
                       ASSERT_EQ(::write(fd, "value = ", 8), 8);
                       ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
                       ::close(fd);
                   },
                   true},
        // A link the player made to a file the game cannot read: neither moves.
        Unreadable{"a_link_to_binary_junk",
                   [](const std::string& path) {
                       std::ofstream(path + ".theirs", std::ios::binary) << std::string("[most_keys]\n\0\1", 14);
                       ASSERT_EQ(::symlink((path + ".theirs").c_str(), path.c_str()), 0);
                   },
                   false},
        Unreadable{"a_named_pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
        Unreadable{"a_folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, false},
        Unreadable{"too_many_lines",
                   [](const std::string& path) {
                       std::ofstream out(path);
                       for (int i = 0; i <= kMaxRecordsLines; ++i) {
                           out << "# " << i << '\n';
                       }
                   },
                   true}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

TEST(RecordsFile, ALinkIsReadButNeverWrittenThrough) {
    Torv::Test::TempDir dir;
    const std::string target = dir.path() + "/elsewhere.ini";
    const std::string path = dir.path() + "/records.ini";
    std::ofstream(target) << "[most_keys]\nvalue = 4\ndate = 2026-12-17 14:03\nrun = not kept\ngame = 2\n";
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    const std::string was = readAll(target);
    std::ostringstream err;
    RecordsKeeper keeper(path, err);
    EXPECT_EQ(keeper.records()[RecordKind::MostKeys].value, 4);
    EXPECT_EQ(keeper.gameEnded(ended(GameEnding::Lost, 30, 5), "", 1), "New record: longest game 0:30, most keys 5");
    EXPECT_EQ(readAll(target), was);
    struct stat link {};
    ASSERT_EQ(::lstat(path.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_NE(err.str().find("the records are kept only while the game runs"), std::string::npos) << err.str();
}

TEST(RecordsFile, NoFileGivesNoRecordsSilentlyAndLivesBesideTheKeptRuns) {
    Torv::Test::TempDir dir;
    const RecordsReading read = readRecordsFile(dir.path() + "/records.ini");
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_FALSE(read.unreadable);
    EXPECT_EQ(recordsPath("/state", "/home/p"), "/state/ostravel/records.ini");
    EXPECT_EQ(recordsPath("relative", "/home/p"), "/home/p/.local/state/ostravel/records.ini");
    EXPECT_EQ(recordsPath(nullptr, nullptr), "");
}

} // namespace
