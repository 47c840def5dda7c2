// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording format: what the writer puts down reads back the same, a run cut off
// mid-line replays up to its last complete frame, and every malformed line is
// refused by its number, in the format written now and in the one before; the writer
// never replaces a file.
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

// Reads in binary so that zero bytes and line ends come back as they stand on disk. A file that
// cannot be opened gives "", not an error, so a caller sees a missing file as a failed comparison
// of text.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The format earlier versions wrote, which recordings kept since still hold.
const std::string kHeader = "ostravel-recording 1\n";
// The format the game writes now.
const std::string kHeader2 = "ostravel-recording 2\nversion ostravel 1.0.0\n";
const std::string kGame1 = "game 1 random 1 demon-id 1 effect-id 1\n";

// Checks the format from both sides: the exact bytes the writer leaves, then the values the parser
// makes of them. A change that altered writer and parser alike would still pass the second half,
// but the literal text in the first half would catch it.
TEST(Recording, WhatTheWriterPutsDownReadsBackTheSame) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    {
        RecordingWriter writer(path, "ostravel 1.2.3");
        // The braces give the random state, the next demon's id and the next explosion's id, in
        // that order; the file calls the last one effect-id. The second game below uses three
        // different values, so a swap of two of them would show there.
        writer.beginGame(1, {1, 1, 1});
        writer.frame(0, sf::microseconds(16683));
        writer.check(0x9e3779b97f4a7c15ull);
        // The flags of a frame are joined with "or" and written in hexadecimal without a prefix:
        // these two give 1020, and GiveUp alone gives 800. The time is counted from the start of
        // the game, not from the frame before. The next frame repeats 33366, which is allowed,
        // since times may stand still but not go back.
        writer.frame(Action::MoveLeft | Action::CastStone, sf::microseconds(33366));
        writer.frame(Action::GiveUp, sf::microseconds(33366));
        writer.check(0x1ull);
        // The random state and the explosion id here are the largest the reader takes. One more of
        // either, 4294967296 or 1000000001, is refused as out of range or as an id past the limit
        // in the malformed cases further down.
        writer.beginGame(2, {4294967295u, 812, kMaxRecordedId});
        // Five actions at once set five neighbouring bits, written as 7c0. The time, over 34 hours
        // in microseconds, does not fit in 32 bits, so a narrower type anywhere on the way to the
        // file and back would change it.
        writer.frame(Action::MoveRight | Action::MoveUp | Action::MoveDown | Action::CastFire | Action::CastWater,
                     sf::microseconds(123456789012));
        EXPECT_TRUE(writer.problem.empty());
        // Each line reaches the file as soon as it is written, not when the writer closes.
        EXPECT_EQ(readAll(path),
                  "ostravel-recording 2\nversion ostravel 1.2.3\n" + kGame1 +
                      "0 16683\ncheck 9e3779b97f4a7c15\n1020 33366\n800 33366\ncheck "
                      "0000000000000001\ngame 2 random 4294967295 demon-id 812 effect-id 1000000000\n7c0 "
                      "123456789012\n");
    }
    // The writer has gone out of scope by now, so this reads the file as the next run would find
    // it, after whatever the writer does on closing.
    const Recording recording = parseRecording(readAll(path));
    EXPECT_EQ(recording.format, 2);
    EXPECT_EQ(recording.version, "ostravel 1.2.3");
    ASSERT_EQ(recording.games.size(), 2u);
    const RecordedGame& first = recording.games[0];
    // The sizes are asserted, not merely expected, because the lines below index into the vectors;
    // a wrong size must end the test before they read past the end.
    ASSERT_EQ(first.frames.size(), 3u);
    EXPECT_EQ(first.frames[0].flags, 0u);
    EXPECT_EQ(first.frames[0].elapsed, sf::microseconds(16683));
    EXPECT_EQ(first.frames[1].flags, Action::MoveLeft | Action::CastStone);
    EXPECT_EQ(first.frames[2].flags, Action::GiveUp);
    EXPECT_EQ(first.frames[2].elapsed, sf::microseconds(33366));
    ASSERT_EQ(first.checks.size(), 2u);
    // A check belongs to the frame written just before it, counted from 1 within its game. The
    // first check came after one frame and gets 1; the second came after two more and gets 3.
    EXPECT_EQ(first.checks[0].frame, 1);
    EXPECT_EQ(first.checks[0].digest, 0x9e3779b97f4a7c15ull);
    EXPECT_EQ(first.checks[1].frame, 3);
    EXPECT_EQ(first.checks[1].digest, 1u);
    // The start is optional because a game in format 1 has none, so it has to be tested before it
    // is dereferenced.
    ASSERT_TRUE(first.start);
    EXPECT_EQ(first.start->random, 1u);
    const RecordedGame& second = recording.games[1];
    ASSERT_EQ(second.frames.size(), 1u);
    EXPECT_EQ(second.frames[0].elapsed, sf::microseconds(123456789012));
    EXPECT_TRUE(second.checks.empty());
    ASSERT_TRUE(second.start);
    EXPECT_EQ(second.start->random, 4294967295u);
    EXPECT_EQ(second.start->nextDemonId, 812);
    EXPECT_EQ(second.start->nextExplosionId, kMaxRecordedId);
}

// Writes four games, one for each way a game can end, and a fifth without an end line, then reads
// all five back from one file. This also shows that an end line does not stop the next game from
// beginning.
TEST(Recording, EachEndingReadsBackAsWrittenAndAnOlderGameHasNone) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    // Each entry holds the ending, the time, and the numbers of frames, keys and demons. Time and
    // frames cannot be chosen freely: the parser compares them with the game's own frames and
    // refuses an end line that disagrees, so the loop below writes frames to match.
    const std::vector<RecordedEnd> ends = {
        {GameEnding::Won, sf::microseconds(50049), 3, 4, 2},
        {GameEnding::Lost, sf::microseconds(16683), 1, 0, 0},
        {GameEnding::GaveUp, sf::microseconds(33366), 2, 1, kMaxRecordedCount},
        {GameEnding::Closed, sf::microseconds(16683), 1, 0, 0},
    };
    {
        RecordingWriter writer(path, "ostravel 1.2.3");
        for (std::size_t i = 0; i < ends.size(); ++i) {
            writer.beginGame(static_cast<int>(i) + 1, {1, 1, 1});
            for (int frame = 1; frame <= ends[i].frames; ++frame) {
                // Spreads the frames evenly and lands the last one exactly on the end's time: for
                // 50049 in 3 frames, 16683, 33366 and 50049. The casts pick sf::Time's 64-bit
                // arithmetic; a plain int would be ambiguous between that and the float version.
                writer.frame(0, ends[i].time * static_cast<sf::Int64>(frame) / static_cast<sf::Int64>(ends[i].frames));
            }
            // The check has to come before the end line, because the parser refuses anything more
            // of a game once its end has been read.
            writer.check(1);
            writer.end(static_cast<int>(i) + 1, ends[i]);
        }
        // A game cut off before its end: the next run reads it without one.
        writer.beginGame(5, {1, 1, 1});
        writer.frame(0, sf::microseconds(7));
        EXPECT_TRUE(writer.problem.empty());
    }
    const std::string text = readAll(path);
    // The searched text runs from the check through the end line to the start of game 2, so it
    // fixes the order of the three lines and that nothing stands between them, not only the
    // wording of the end.
    EXPECT_NE(text.find("\ncheck 0000000000000001\nend 1 won time 50049 frames 3 keys 4 demons 2\ngame 2 "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nend 3 gave-up time 33366 frames 2 keys 1 demons 1000000\n"), std::string::npos) << text;
    const Recording recording = parseRecording(text);
    ASSERT_EQ(recording.games.size(), 5u);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        ASSERT_TRUE(recording.games[i].end) << i;
        // Compares the whole record at once, so every field that takes part in the equality of
        // RecordedEnd is covered. The word for the ending is printed to tell which of the four
        // games failed.
        EXPECT_EQ(*recording.games[i].end, ends[i]) << endingWord(ends[i].ending);
    }
    EXPECT_FALSE(recording.games[4].end);
    // A recording of 1.0.0 reads as before, its endings unknown.
    const Recording old = parseRecording(kHeader2 + kGame1 + "0 16683\ncheck 0000000000000001\n");
    ASSERT_EQ(old.games.size(), 1u);
    EXPECT_FALSE(old.games[0].end);
}

// Format 1 has no version line, start values or checks, so the parser must leave these empty
// instead of making up values. The times begin again with each game: 5 in game 2 is accepted after
// 33366 in game 1. The flags are hexadecimal here too, so 40 is MoveRight.
TEST(Recording, AFormerFormatReadsAsItWasWritten) {
    const Recording recording = parseRecording(kHeader + "game 1\n0 16683\n800 33366\ngame 2\n40 5\n");
    EXPECT_EQ(recording.format, 1);
    EXPECT_EQ(recording.version, "");
    ASSERT_EQ(recording.games.size(), 2u);
    EXPECT_FALSE(recording.games[0].start);
    EXPECT_EQ(recording.games[0].frames.size(), 2u);
    EXPECT_TRUE(recording.games[0].checks.empty());
    EXPECT_EQ(recording.games[1].frames[0].flags, Action::MoveRight);
}

// The refusal has to come from the constructor, before anything is written. Each part therefore
// looks at two things: that opening throws, and that the file already there still holds its old
// text.
TEST(Recording, TheWriterNeverReplacesAFile) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/mine.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so its text is on record before the writer tries the same path.
    std::ofstream(path) << "the player's own words\n";
    try {
        RecordingWriter writer(path, "ostravel 1.0.0");
        ADD_FAILURE() << "a file was opened for recording over an existing one";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("already exists"), std::string::npos) << error.what();
    }
    EXPECT_EQ(readAll(path), "the player's own words\n");

    // Nor through a link planted where the recording should go.
    const std::string target = dir.path() + "/target.txt";
    std::ofstream(target) << "kept\n";
    // The link's own name is already taken, although the file it points to is elsewhere. Opening
    // through it would put the recording into target.txt, which is why the target's text is read
    // afterwards.
    ASSERT_EQ(symlink(target.c_str(), (dir.path() + "/link.rec").c_str()), 0);
    EXPECT_THROW(RecordingWriter(dir.path() + "/link.rec", "ostravel 1.0.0"), std::runtime_error);
    EXPECT_EQ(readAll(target), "kept\n");

    // A different failure from the ones above: nothing is in the way, but the folder is missing.
    // The message must carry the system's own reason, so that the two can be told apart.
    try {
        RecordingWriter writer(dir.path() + "/no/such/folder.rec", "ostravel 1.0.0");
        ADD_FAILURE() << "recorded into a folder that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
    }
}

// A line counts only once its newline is there. In format 1, "game 2" with a newline after two
// frames opens a second game with no frames, but without the newline it is dropped and one game
// with two frames remains. The parser must return normally in every case here; an exception would
// fail the test.
TEST(Recording, AnUnfinishedLastLineIsDroppedAndTheRestReplays) {
    const std::string whole = kHeader + "game 1\n0 16683\n40 33366\n";
    const std::string whole2 = kHeader2 + kGame1 + "0 16683\n40 33366\n";
    struct Case {
        std::string text;
        std::size_t games;
        std::size_t framesInLast;
    };
    // The two numbers are the games read and the frames in the last of them. The zeros are built
    // with std::string(count, '\0') because a string literal turned into a std::string would end
    // at its first zero byte.
    const std::vector<Case> cases = {
        {whole2, 1, 2},
        {whole2 + "c", 1, 2},
        {whole2 + "check 9e3779b9", 1, 2},
        {whole2 + "check 9e3779b97f4a7c15", 1, 2}, // its end never made it to the disk
        {whole2 + "game 2 random 83814", 1, 2},
        {whole2 + "game 2 random 838145586 demon-id ", 1, 2},
        {whole2 + "game 2 random 838145586 demon-id 14 effect-id 1", 1, 2},
        {whole2 + "40 33", 1, 2},
        {whole2 + std::string(5, '\0'), 1, 2},
        {whole2 + "e", 1, 2},
        {whole2 + "end 1 gave-up time 33366 fr", 1, 2},
        {whole2 + "end 1 won time 33366 frames 2 keys 0 demons 1", 1, 2},
        {whole2 + "end 1 won time 33366 frames 2 keys 0 demons 0\ngame 2 random 5", 1, 2},
        {kHeader2, 0, 0},
        {kHeader2 + "game 1 random 1 demon-id 1 eff", 0, 0},
        {kHeader2 + kGame1, 1, 0},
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
        // A power cut leaves whole blocks of zeros where the last lines were, or after one cut off.
        {whole2 + std::string(4096, '\0'), 1, 2},
        {whole2 + std::string(1 << 20, '\0'), 1, 2},
        {whole2 + "40 33" + std::string(4096, '\0'), 1, 2},
        {whole2 + "check 9e37" + std::string(300, '\0'), 1, 2},
        {whole2 + "game 2 random 8" + std::string(1 << 20, '\0'), 1, 2},
        {whole + "40 5" + std::string(4096, '\0'), 1, 2},
    };
    for (const Case& c : cases) {
        const Recording recording = parseRecording(c.text);
        ASSERT_EQ(recording.games.size(), c.games) << c.text;
        // With no games there is no last one, and back() on an empty vector is undefined. Where
        // there is one, it must have no checks, which shows that a check missing only its newline
        // was dropped and not kept.
        if (c.games > 0) {
            EXPECT_EQ(recording.games.back().frames.size(), c.framesInLast) << c.text;
            EXPECT_TRUE(recording.games.back().checks.empty()) << c.text;
        }
    }
}

// Each case names the line to blame, counted from 1, and a part of the message. The two together
// show that a text was refused for the intended reason and not for some other fault found earlier.
TEST(Recording, AMalformedRecordingIsRefusedByLineNumber) {
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    const std::string game = kHeader + "game 1\n0 10\n";
    // To find a line number, count from the base text. For game + "0 10\ngame 2\n0 5\nstate\n",
    // the added lines are 4 to 7 and "state" is on 7. The lines before it must be valid, or the
    // error would name one of them: here "0 5" is fine after "0 10" only because game 2 starts its
    // own clock.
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
        // Zeros count as the end only when nothing but zeros follows them.
        {game + std::string(4096, '\0') + "\n0 20\n", 4, "a line longer than 256 bytes"},
        {game + std::string(4096, '\0') + "0 20", 4, "a line longer than 256 bytes"},
        {game + "0 2" + std::string(300, '\0') + "x", 4, "a line longer than 256 bytes"},
        {game + std::string(100, '\0') + "\n", 4, "expected a frame"},
        {game + "zz" + std::string(4096, '\0'), 4, "cut-off line that is no start of a frame or \"game N\": \"zz\""},
        {game + "0 1\x1b" + std::string(8, '\0'), 4, "cut-off line"},
        {game + std::string(300, '1') + "\n", 4, "a line longer than 256 bytes"},
        {game + std::string(300, '1'), 4, "a line longer than 256 bytes"},
        {std::string(1000, 'o') + "\n", 1, "not an Ostravel recording"},
        {game + "\x1b]0;title\x07\x1b[2J 10\n", 4, "got \"\\x1b]0;title\\x07\\x1b[2J 10\""},
        {game + "0 10\ngame 1\r\n", 5, "got \"game 1\\r\""},
        // Format 1 has no checks.
        {game + "check 9e3779b97f4a7c15\n", 4, "expected a frame"},

        // Format 2: the game's version comes second, each game says where the run
        // stood, and a check follows a frame.
        {"ostravel-recording 2\n", 2, "ends before it names the game's version"},
        {"ostravel-recording 2\nversion ostr", 2, "ends before it names the game's version"},
        {"ostravel-recording 2\n" + kGame1, 2, "expected the game's version"},
        {"ostravel-recording 2\nversion \n", 2, "expected the game's version"},
        {"ostravel-recording 2\nversion ostravel\x1b[2J\n", 2, "got \"version ostravel\\x1b[2J\""},
        {"ostravel-recording 2\nversion " + std::string(300, 'x') + "\n", 2, "expected the game's version"},
        {kHeader2 + "game 1\n", 3, "expected \"game 1 random R demon-id D effect-id E\""},
        {kHeader2 + "game 1 random 1 demon-id 1\n", 3, "expected \"game 1 random R"},
        {kHeader2 + "game 1 random 1 effect-id 1 demon-id 1\n", 3, "expected \"game 1 random R"},
        {kHeader2 + "game 1 random -1 demon-id 1 effect-id 1\n", 3, "expected \"game 1 random R"},
        {kHeader2 + "game 1 random 4294967296 demon-id 1 effect-id 1\n", 3, "random state 4294967296 is out of range"},
        {kHeader2 + "game 1 random 99999999999999999999 demon-id 1 effect-id 1\n", 3, "out of range"},
        {kHeader2 + "game 1 random 1 demon-id 1000000001 effect-id 1\n", 3, "an id past 1000000000"},
        {kHeader2 + "game 1 random 1 demon-id 1 effect-id 2147483647\n", 3, "an id past 1000000000"},
        {kHeader2 + "game 2 random 1 demon-id 1 effect-id 1\n", 3, "expected \"game 1\""},
        {kHeader2 + kGame1 + "check 9e3779b97f4a7c15\n", 4, "a check before the game's first frame"},
        {kHeader2 + "check 9e3779b97f4a7c15\n", 3, "a check before the game's first frame"},
        {kHeader2 + kGame1 + "0 1\ncheck 9e3779b97f4a7c15\ncheck 9e3779b97f4a7c15\n", 6, "a second check of frame 1"},
        {kHeader2 + kGame1 + "0 1\ncheck 9e3779b97f4a7c1\n", 5, "expected a check"},
        {kHeader2 + kGame1 + "0 1\ncheck 9e3779b97f4a7c150\n", 5, "expected a check"},
        {kHeader2 + kGame1 + "0 1\ncheck 9e3779b97f4a7c1g\n", 5, "expected a check"},
        {kHeader2 + kGame1 + "0 1\ncheck\n", 5, "expected a check"},
        {kHeader2 + kGame1 + "0 1\ngame 2 random 1 demon-id 1 effect-id 1\ncheck 9e3779b97f4a7c15\n", 6,
         "a check before the game's first frame"},
        {kHeader2 + kGame1 + "0 1\nzz", 5, "cut-off line"},
        {kHeader2 + kGame1 + "0 1\ngame 2 random x", 5, "cut-off line"},
        {kHeader2 + kGame1 + "0 1\ncheck 9e3779b97f4a7c1500", 5, "cut-off line"},
        {kHeader2 + kGame1 + "check 9e37", 4, "cut-off line"}, // no frame to check yet

        // The end line: after a frame of the game it names, once, agreeing with its
        // frames, and nothing of the game after it.
        {kHeader2 + kGame1 + "end 1 lost time 0 frames 0 keys 0 demons 0\n", 4, "before the game's first frame"},
        {kHeader2 + kGame1 + "0 1\nend 2 lost time 1 frames 1 keys 0 demons 0\n", 5, "expected the end of game 1"},
        {kHeader2 + kGame1 +
             "0 1\nend 1 lost time 1 frames 1 keys 0 demons 0\nend 1 lost time 1 frames 1 keys 0 "
             "demons 0\n",
         6, "a second end line of game 1"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys 0 demons 0\n0 2\n", 6, "more of it follows"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys 0 demons 0\ncheck 9e3779b97f4a7c15\n", 6,
         "more of it follows"},
        {kHeader2 + kGame1 + "0 1\nend 1 drew time 1 frames 1 keys 0 demons 0\n", 5, "expected a game's end"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys 0\n", 5, "expected a game's end"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys -1 demons 0\n", 5, "expected a game's end"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys 0 demons 1000001\n", 5, "out of range"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys 0 demons 99999999999999999999\n", 5, "out of range"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 2 keys 0 demons 0\n", 5, "game 1 has 1 frames to 1"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 9 frames 1 keys 0 demons 0\n", 5, "game 1 has 1 frames to 1"},
        {kHeader2 + kGame1 + "0 1\nend 1 lost time 1 frames 1 keys 0 demons 0\n0 2", 6, "cut-off line"},
        {kHeader2 + kGame1 + "0 1\nend 2 lo", 5, "cut-off line"},
        // Format 1 has no end lines.
        {game + "end 1 lost time 10 frames 1 keys 0 demons 0\n", 4, "expected a frame"},
    };
    for (const Case& c : cases) {
        try {
            // The result is thrown away, since only the exception matters. A text that is accepted
            // adds a failure and the loop goes on, so one run reports every wrongly accepted case.
            parseRecording(c.text);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.text);
        } catch (const RecordingError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.line, c.line) << message;
            // rfind with position 0 can match only at the very start, so this asks whether the
            // message begins with the line number, not whether it contains it somewhere.
            EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // Whatever the line held, the message is one line of printable text.
            EXPECT_EQ(std::count_if(message.begin(), message.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }),
                      0)
                << message;
            // Some cases hold lines of 300, 1000 or over 4096 bytes, so this bound holds only if
            // the message cuts short what it quotes.
            EXPECT_LT(message.size(), 250u) << message;
        }
    }
}

TEST(Recording, ARecordingOfANewerFormatSaysSo) {
    // The loop variable is a std::string made from each literal, which the joining with + below
    // needs; two plain literals could not be added.
    for (const std::string version : {"3", "17"}) {
        try {
            parseRecording("ostravel-recording " + version + "\ngame 1\nwhatever comes later\n");
            ADD_FAILURE() << "accepted version " << version;
        } catch (const RecordingError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.line, 1);
            EXPECT_NE(message.find("format " + version + ", newer than this program reads (2)"), std::string::npos)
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
    EXPECT_EQ(recording.games[0].frames.size(), 2u);
    EXPECT_EQ(recording.games[1].frames[0].flags, Action::GiveUp);

    std::ofstream(path, std::ios::app) << "game 4\n";
    try {
        readRecordingFile(path);
        ADD_FAILURE() << "accepted a skipped game";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.line, 7);
    }

    // Nothing ever writes to this pipe. An ordinary blocking open for reading would wait for a
    // writer, and /dev/zero would never come to an end, so a reader that did not look at the kind
    // of file first would hang this test.
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    for (const std::string& refused : {dir.path(), dir.path() + "/pipe", std::string("/dev/zero")}) {
        // RecordingError is caught first because it would mean that the contents had been read and
        // parsed. The refusal wanted here is a plain runtime_error that begins with the path and
        // says what the thing is.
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
    // Handed to both the writer and the parser, so that they are tested against the same limit.
    // The frames are counted over the whole recording, not for each game: two games of 500 fill
    // it.
    constexpr std::size_t kMost = 1000;
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/long.rec";
    {
        RecordingWriter writer(path, "ostravel 1.0.0", kMost);
        writer.beginGame(1, {});
        for (std::size_t frame = 1; frame <= kMost / 2; ++frame) {
            writer.frame(0, sf::microseconds(static_cast<sf::Int64>(frame)));
        }
        writer.beginGame(2, {});
        for (std::size_t frame = 1; frame <= kMost / 2; ++frame) {
            writer.frame(0, sf::microseconds(static_cast<sf::Int64>(frame)));
        }
        EXPECT_EQ(writer.problem, "");
        // Frame 1001. The writer does not throw in the middle of a game but sets its problem text,
        // which was still empty at exactly 1000 frames. That this frame was not written shows
        // below, where game 2 reads back with 500.
        writer.frame(0, sf::seconds(100000));
        EXPECT_NE(writer.problem.find("is full (1000 frames)"), std::string::npos) << writer.problem;
    }
    const std::string text = Torv::Test::readText(path);
    const Recording recording = parseRecording(text, kMost);
    ASSERT_EQ(recording.games.size(), 2u);
    EXPECT_EQ(recording.games[1].frames.size(), kMost / 2);
    try {
        parseRecording(text + "0 999999999\n", kMost);
        ADD_FAILURE() << "accepted more frames than a recording holds";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.line, static_cast<int>(kMost) + 5);
        EXPECT_NE(std::string(error.what()).find("more than a recording holds"), std::string::npos) << error.what();
    }
}

TEST(Recording, ARecordingThatCouldNotBeStartedLeavesNoFile) {
    // A file size limit fails the first write as a full disk does, for a user too.
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/full.rec";
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with "File too large" instead, and the writer can report it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit drops to zero. The hard limit stays as it was, because a process without
    // privileges could not raise it again and the old value has to be put back afterwards.
    const rlimit full{0, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // The limit covers every regular file the process writes, not just the recording. The message
    // is therefore only kept here and looked at once the limit is back.
    std::string message;
    try {
        RecordingWriter writer(path, "ostravel 1.0.0");
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The signal's handling is put back after the limit, so that no write in between can meet the
    // zero limit with the deadly default in force.
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(message.find("cannot write the recording " + path + ": File too large"), std::string::npos) << message;
    // The file can be created under the limit, since an empty one has no size; it is the first
    // write that fails. Because the writer refuses an existing file, one left behind would make
    // the next attempt at this path fail too.
    EXPECT_FALSE(std::filesystem::exists(path)) << "an empty recording stands in the way of the next try";
}

// The descriptor this process has open on `path`, or -1.
int descriptorOf(const std::string& path) {
    // On Linux this folder holds a link for each open descriptor, named by its number and pointing
    // to the file. The comparison is of exact names, so the path must be absolute and free of
    // links. The error_code form gives an empty path for an entry that cannot be read, where the
    // other would throw.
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
        RecordingWriter writer(path, "ostravel 1.0.0");
        writer.beginGame(1, {});
        writer.frame(0, sf::microseconds(16666));
        EXPECT_TRUE(writer.finish()) << writer.problem;
        EXPECT_EQ(writer.problem, "");
        EXPECT_EQ(writer.games(), 1);
    }
    // The first recording must go, or the second writer would refuse the path as taken.
    std::filesystem::remove(path);
    // Where the file system fails the close (a disk that filled under the last writes,
    // a network file system), the run is not whole on disk, and the player hears of it.
    RecordingWriter writer(path, "ostravel 1.0.0");
    writer.beginGame(1, {});
    // Closing the descriptor behind the writer's back makes its own close fail with "Bad file
    // descriptor". No file may be opened between that and finish(), because it could be given the
    // same number and the writer would then close it without an error.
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
        // The file must be gone straight after discard(), while the writer still exists. The next
        // writer on the same path can open only if the end of this one has not brought the file
        // back.
        RecordingWriter writer(path, "ostravel 1.0.0");
        writer.discard();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    RecordingWriter writer(path, "ostravel 1.0.0");
    // The writer still has its own file open, but that file has lost its name, and another now
    // stands there. Going by the path alone, discard() would delete the stranger's file.
    std::filesystem::remove(path);
    std::ofstream(path) << "someone else's\n";
    writer.discard();
    EXPECT_EQ(Torv::Test::readText(path), "someone else's\n");
}

// Only the first word is judged, not whether the rest can be read. "ostravel-recording 7" is
// recognised although the parser refuses that format, so such a file can get the parser's message
// about a newer format. The word must be at the very start: a "#" before it is enough to say no.
TEST(Recording, OnlyARecordingsFirstWordMarksIt) {
    EXPECT_TRUE(looksLikeRecording(kHeader));
    EXPECT_TRUE(looksLikeRecording("ostravel-recording 7\n"));
    EXPECT_FALSE(looksLikeRecording("hold 3 left\n"));
    EXPECT_FALSE(looksLikeRecording("# ostravel-recording 1\n"));
    EXPECT_FALSE(looksLikeRecording(""));
}

} // namespace
