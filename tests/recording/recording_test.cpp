// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording format: what the writer puts down reads back the same, a run cut off
// mid-line replays up to its last complete frame, and every malformed line is
// refused by its number; the writer never replaces a file.
#include "recording/recording.h"

#include "app/action_flags.h"
#include "support/processes.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

TEST(Recording, OnlyARecordingsFirstWordMarksIt) {
    EXPECT_TRUE(looksLikeRecording(kHeader));
    EXPECT_TRUE(looksLikeRecording("ostravel-recording 7\n"));
    EXPECT_FALSE(looksLikeRecording("hold 3 left\n"));
    EXPECT_FALSE(looksLikeRecording("# ostravel-recording 1\n"));
    EXPECT_FALSE(looksLikeRecording(""));
}

} // namespace
