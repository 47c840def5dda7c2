// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording format: what the writer puts down reads back the same, a run cut off
// mid-line replays up to its last complete frame, and every malformed line is
// refused by its number; the writer never replaces a file.
#include "recording/recording.h"

#include "game/action_flags.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Torv;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kHeader = "ostravel-recording 1\n";

TEST(Recording, WhatTheWriterPutsDownReadsBackTheSame) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    {
        RecordingWriter writer(path);
        writer.beginGame(1);
        writer.frame(0, sf::microseconds(16683));
        writer.frame(Action::MoveLeft | Action::CastStone, sf::microseconds(33366));
        writer.frame(Action::GiveUp, sf::microseconds(33366));
        writer.beginGame(2);
        writer.frame(Action::MoveRight | Action::MoveUp | Action::MoveDown | Action::CastFire | Action::CastWater,
                     sf::microseconds(123456789012));
        EXPECT_TRUE(writer.problem.empty());
        // Each line reaches the file as soon as it is written, not when the writer closes.
        EXPECT_EQ(readAll(path), kHeader + "game 1\n0 16683\n1020 33366\n800 33366\ngame 2\n7c0 123456789012\n");
    }
    const Recording recording = parseRecording(readAll(path));
    ASSERT_EQ(recording.games.size(), 2u);
    ASSERT_EQ(recording.games[0].size(), 3u);
    EXPECT_EQ(recording.games[0][0].flags, 0u);
    EXPECT_EQ(recording.games[0][0].elapsed, sf::microseconds(16683));
    EXPECT_EQ(recording.games[0][1].flags, Action::MoveLeft | Action::CastStone);
    EXPECT_EQ(recording.games[0][2].flags, Action::GiveUp);
    EXPECT_EQ(recording.games[0][2].elapsed, sf::microseconds(33366));
    ASSERT_EQ(recording.games[1].size(), 1u);
    EXPECT_EQ(recording.games[1][0].elapsed, sf::microseconds(123456789012));
}

TEST(Recording, TheWriterNeverReplacesAFile) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/mine.txt";
    std::ofstream(path) << "the player's own words\n";
    try {
        RecordingWriter writer(path);
        ADD_FAILURE() << "a file was opened for recording over an existing one";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("already exists"), std::string::npos) << error.what();
    }
    EXPECT_EQ(readAll(path), "the player's own words\n");

    // Nor through a link planted where the recording should go.
    const std::string target = dir.path() + "/target.txt";
    std::ofstream(target) << "kept\n";
    ASSERT_EQ(symlink(target.c_str(), (dir.path() + "/link.rec").c_str()), 0);
    EXPECT_THROW(RecordingWriter(dir.path() + "/link.rec"), std::runtime_error);
    EXPECT_EQ(readAll(target), "kept\n");

    try {
        RecordingWriter writer(dir.path() + "/no/such/folder.rec");
        ADD_FAILURE() << "recorded into a folder that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
    }
}

TEST(Recording, AnUnfinishedLastLineIsDroppedAndTheRestReplays) {
    const std::string whole = kHeader + "game 1\n0 16683\n40 33366\n";
    struct Case {
        std::string text;
        std::size_t games;
        std::size_t framesInLast;
    };
    const std::vector<Case> cases = {
        {whole, 1, 2},
        {whole + "4", 1, 2},
        {whole + "40 500", 1, 2}, // looks whole, but its end never made it to the disk
        {whole + "ga", 1, 2},
        {whole + "game 2", 1, 2},
        {whole + "game 2\n", 2, 0},
        {kHeader, 0, 0},
        {kHeader + "game 1\n", 1, 0},
        {kHeader + "gam", 0, 0},
        {whole + std::string(3, '\0'), 1, 2}, // a power cut can leave zeros where the line was
        {whole + "game ", 1, 2},
        {whole + "1fff", 1, 2},
        {whole + "40 ", 1, 2},
        {kHeader + "game 1\n0 5\ngame 2\n", 2, 0}, // killed between a game's line and its first frame
    };
    for (const Case& c : cases) {
        const Recording recording = parseRecording(c.text);
        ASSERT_EQ(recording.games.size(), c.games) << c.text;
        if (c.games > 0) {
            EXPECT_EQ(recording.games.back().size(), c.framesInLast) << c.text;
        }
    }
}

TEST(Recording, AMalformedRecordingIsRefusedByLineNumber) {
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    const std::string game = kHeader + "game 1\n0 10\n";
    const std::vector<Case> cases = {
        {"", 1, "empty"},
        {"ostravel-recording 1", 1, "version line"},
        {"ostravel-recording\n", 1, "not an Ostravel recording"},
        {"ostravel-recording one\n", 1, "not an Ostravel recording"},
        {"ostravel-recording 1 2\n", 1, "not an Ostravel recording"},
        {"ostravel-recording 0\n", 1, "version 0"},
        {"ostravel-recording 99999999999\n", 1, "not an Ostravel recording"},
        {"hold 3 left\n", 1, "not an Ostravel recording"},
        {kHeader + "0 10\n", 2, "before the first"},
        {kHeader + "game 2\n", 2, "expected \"game 1\""},
        {kHeader + "game 0\n", 2, "expected \"game 1\""},
        {game + "game 3\n", 4, "expected \"game 2\""},
        {game + "game 1\n", 4, "expected \"game 2\""},
        {game + "\n", 4, "expected a frame"},
        {game + "0\n", 4, "expected a frame"},
        {game + "0 10 7\n", 4, "expected a frame"},
        {game + "x 10\n", 4, "expected a frame"},
        {game + "0 -10\n", 4, "expected a frame"},
        {game + "0 1.5\n", 4, "expected a frame"},
        {game + "0x20 10\n", 4, "expected a frame"},
        {game + "1 10\n", 4, "unknown actions 1"},
        {game + "2000 10\n", 4, "unknown actions 2000"},
        {game + "100000000 10\n", 4, "unknown actions"},
        {game + "0 9\n", 4, "goes back from 10 to 9"},
        {game + "0 1234567890123456\n", 4, "out of range"},
        {game + "0 10\ngame 2\n0 5\nstate\n", 7, "expected a frame"},
        {game + std::string("0 1\0 0\n", 7), 4, "expected a frame"},
        // A game the writer began always has a frame before the next one begins.
        {kHeader + "game 1\ngame 2\n0 5\n", 3, "game 1 has no frame, yet another game follows it"},
        {game + "game 2\ngame 3\n", 5, "game 2 has no frame"},
        // A cut-off last line is dropped only when it could be the start of a line.
        {kHeader + "\x7f"
                   "ELF\x02\x01\x01",
         2, "cut-off line that is no start of a frame"},
        {game + "zz", 4, "cut-off line"},
        {game + "40 16\x1b", 4, "cut-off line"},
        {game + "game x", 4, "cut-off line"},
        {game + "game 3", 4, "cut-off line"},  // the writer would have begun game 2
        {kHeader + "40 1", 2, "cut-off line"}, // no frame comes before game 1
        {game + std::string(300, '1') + "\n", 4, "a line longer than 256 bytes"},
        {game + std::string(300, '1'), 4, "a line longer than 256 bytes"},
        {std::string(1000, 'o') + "\n", 1, "not an Ostravel recording"},
        {game + "\x1b]0;title\x07\x1b[2J 10\n", 4, "got \"\\x1b]0;title\\x07\\x1b[2J 10\""},
        {game + "0 10\ngame 1\r\n", 5, "got \"game 1\\r\""},
    };
    for (const Case& c : cases) {
        try {
            parseRecording(c.text);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.text);
        } catch (const RecordingError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.line, c.line) << message;
            EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // Whatever the line held, the message is one line of printable text.
            EXPECT_EQ(std::count_if(message.begin(), message.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }),
                      0)
                << message;
            EXPECT_LT(message.size(), 250u) << message;
        }
    }
}

TEST(Recording, ARecordingOfANewerFormatSaysSo) {
    for (const std::string version : {"2", "17"}) {
        try {
            parseRecording("ostravel-recording " + version + "\ngame 1\nwhatever comes later\n");
            ADD_FAILURE() << "accepted version " << version;
        } catch (const RecordingError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.line, 1);
            EXPECT_NE(message.find("format " + version + ", newer than this program reads (1)"), std::string::npos)
                << message;
        }
    }
}

TEST(Recording, AFileIsReadAsItsTextAndWhatIsNoRegularFileIsRefused) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    std::ofstream(path) << kHeader << "game 1\n0 10\n40 20\ngame 2\n800 5\n";
    const Recording recording = readRecordingFile(path);
    ASSERT_EQ(recording.games.size(), 2u);
    EXPECT_EQ(recording.games[0].size(), 2u);
    EXPECT_EQ(recording.games[1][0].flags, Action::GiveUp);

    std::ofstream(path, std::ios::app) << "game 4\n";
    try {
        readRecordingFile(path);
        ADD_FAILURE() << "accepted a skipped game";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.line, 7);
    }

    ASSERT_EQ(::mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    for (const std::string& refused : {dir.path(), dir.path() + "/pipe", std::string("/dev/zero")}) {
        try {
            readRecordingFile(refused);
            ADD_FAILURE() << "read " << refused;
        } catch (const RecordingError& error) {
            ADD_FAILURE() << refused << " judged by its lines: " << error.what();
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("cannot read " + refused + ": it is ", 0), 0u) << error.what();
        }
    }
}

TEST(Recording, TheWriterStopsAtTheMostFramesTheReaderTakes) {
    // The game's own bound is ten hours of play; a small one shows the same edge.
    EXPECT_EQ(kMaxRecordedFrames, 10u * 60 * 60 * 60);
    constexpr std::size_t kMost = 1000;
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/long.rec";
    {
        RecordingWriter writer(path, kMost);
        writer.beginGame(1);
        for (std::size_t frame = 1; frame <= kMost / 2; ++frame) {
            writer.frame(0, sf::microseconds(static_cast<sf::Int64>(frame)));
        }
        writer.beginGame(2);
        for (std::size_t frame = 1; frame <= kMost / 2; ++frame) {
            writer.frame(0, sf::microseconds(static_cast<sf::Int64>(frame)));
        }
        EXPECT_EQ(writer.problem, "");
        writer.frame(0, sf::seconds(100000));
        EXPECT_NE(writer.problem.find("is full (1000 frames)"), std::string::npos) << writer.problem;
    }
    const std::string text = Torv::Test::readText(path);
    const Recording recording = parseRecording(text, kMost);
    ASSERT_EQ(recording.games.size(), 2u);
    EXPECT_EQ(recording.games[1].size(), kMost / 2);
    try {
        parseRecording(text + "0 999999999\n", kMost);
        ADD_FAILURE() << "accepted more frames than a recording holds";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.line, static_cast<int>(kMost) + 4);
        EXPECT_NE(std::string(error.what()).find("more than a recording holds"), std::string::npos) << error.what();
    }
}

TEST(Recording, ARecordingThatCouldNotBeStartedLeavesNoFile) {
    // A file size limit fails the first write as a full disk does, for a user too.
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/full.rec";
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full{0, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    std::string message;
    try {
        RecordingWriter writer(path);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(message.find("cannot write the recording " + path + ": File too large"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(path)) << "an empty recording stands in the way of the next try";
}

// The descriptor this process has open on `path`, or -1.
int descriptorOf(const std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

TEST(Recording, TheEndOfARecordingIsCheckedAndAFailureThereSaid) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    {
        RecordingWriter writer(path);
        writer.beginGame(1);
        writer.frame(0, sf::microseconds(16666));
        EXPECT_TRUE(writer.finish()) << writer.problem;
        EXPECT_EQ(writer.problem, "");
        EXPECT_EQ(writer.games(), 1);
    }
    std::filesystem::remove(path);
    // Where the file system fails the close (a disk that filled under the last writes,
    // a network file system), the run is not whole on disk, and the player hears of it.
    RecordingWriter writer(path);
    writer.beginGame(1);
    const int fd = descriptorOf(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(writer.problem, "cannot write the recording " + path + ": Bad file descriptor");
}

TEST(Recording, ADiscardedRecordingGoesButNothingPutInItsPlace) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    {
        RecordingWriter writer(path);
        writer.discard();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    RecordingWriter writer(path);
    std::filesystem::remove(path);
    std::ofstream(path) << "someone else's\n";
    writer.discard();
    EXPECT_EQ(Torv::Test::readText(path), "someone else's\n");
}

TEST(Recording, OnlyARecordingsFirstWordMarksIt) {
    EXPECT_TRUE(looksLikeRecording(kHeader));
    EXPECT_TRUE(looksLikeRecording("ostravel-recording 7\n"));
    EXPECT_FALSE(looksLikeRecording("hold 3 left\n"));
    EXPECT_FALSE(looksLikeRecording("# ostravel-recording 1\n"));
    EXPECT_FALSE(looksLikeRecording(""));
}

} // namespace
