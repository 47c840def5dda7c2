// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/replay_script.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using Kind = ScriptCommand::Kind;

// Checks the script parser, the file reader in front of it and the clock that turns frame numbers
// into time. Accepted scripts are compared command by command; refused ones must throw a
// ScriptError that carries the number of the offending line. Many refused lines are placed third,
// behind a valid line and a comment, so that a parser that counted only commands would report the
// wrong number. Limits are tested from both sides, with the largest accepted value and the first
// one beyond it.
TEST(ReplayScript, ReadsEveryCommandSkippingCommentsAndBlankLines) {
    const std::vector<ScriptCommand> commands = parseScript("# a walk\n"
                                                            "\n"
                                                            "hold 60 right up   # diagonal\n"
                                                            "  wait 5\n"
                                                            "shot after_walk\n"
                                                            "state\n"
                                                            "hold 1 left right up down fire water stone giveup\n"
                                                            "hold 0 fire\n");
    // Eight lines, less one comment and one blank line, leave six commands.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].kind, Kind::Hold);
    EXPECT_EQ(commands[0].frames, 60);
    EXPECT_EQ(commands[0].flags, Action::MoveRight | Action::MoveUp);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].kind, Kind::Wait);
    EXPECT_EQ(commands[1].frames, 5);
    EXPECT_EQ(commands[1].flags, 0u);
    EXPECT_EQ(commands[2].kind, Kind::Shot);
    EXPECT_EQ(commands[2].name, "after_walk");
    EXPECT_EQ(commands[3].kind, Kind::State);
    EXPECT_EQ(commands[4].flags, Action::MoveLeft | Action::MoveRight | Action::MoveUp | Action::MoveDown |
                                     Action::CastFire | Action::CastWater | Action::CastStone | Action::GiveUp);
    // A hold of zero frames is accepted, while a negative count is an error.
    EXPECT_EQ(commands[5].frames, 0);
    EXPECT_TRUE(parseScript("").empty());
    EXPECT_TRUE(parseScript("# nothing\n\n   \n").empty());
}

TEST(ReplayScript, AMalformedLineIsReportedByItsNumber) {
    // Covers missing, extra and malformed arguments. Words are matched by case, counts are whole
    // numbers that are not negative, and a shot name can be neither a path nor \"..\".
    const std::vector<std::string> bad = {
        "hold 3",    "hold x left", "hold 3 jump", "hold -1 left", "hold 2.5 left",       "wait",          "wait -1",
        "wait 2 3",  "wait two",    "shot",        "shot a b",     "shot ../escape",      "shot dir/name", "shot ..",
        "state now", "jump 3",      "Hold 3 left", "hold 3 Left",  "wait 99999999999999", "skip",          "skip -1",
        "skip 1 2",
    };
    for (const std::string& line : bad) {
        try {
            parseScript("wait 1\n# fine\n" + line + "\nwait 1\n");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, 3) << line;
            EXPECT_EQ(std::string(error.what()).rfind("line 3: ", 0), 0u) << error.what();
        }
    }
}

TEST(ReplayScript, ASkipTakesNoFrameAndCountsTowardsTheRunsBound) {
    const std::vector<ScriptCommand> commands = parseScript("wait 2\nskip 61\nwait 1\n");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].kind, Kind::Skip);
    EXPECT_EQ(commands[1].frames, 61);
    try {
        parseScript("wait " + std::to_string(kMaxScriptFrames) + "\nskip 1\n");
        ADD_FAILURE() << "a skip past the bound was accepted";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.line, 2) << error.what();
    }
}

TEST(ReplayScript, WhatNoFileOrMemoryCouldHoldIsRefusedWhileReading) {
    struct Case {
        std::string line;
        std::string says;
    };
    const std::string longest(kMaxShotName, 'n');
    // Each text in `says` must appear in the message. Control bytes are expected there in escaped
    // form, as the four characters \\x1b for the byte 0x1b. The comment case shows that the length
    // limit covers the whole line, comment included: 9 + 4096 bytes are too many, although the
    // command itself is short.
    const std::vector<Case> cases = {
        {"shot " + longest + "n", "the shot name is 252 bytes long; a name of 251 bytes at most"},
        {"wait 1 # " + std::string(kMaxScriptLine, 'c'), "a line longer than 4096 bytes"},
        {std::string(kMaxScriptLine + 1, '\0'), "a line longer than 4096 bytes, no line of a script: \"\\x00\\x00"},
        {"\x1b]0;title\x07 1", "unknown command \"\\x1b]0;title\\x07\""},
        {"hold 1 left\x1b[2J", "unknown action \"left\\x1b[2J\""},
        {"wait 1\x01", "expected a number of frames, got \"1\\x01\""},
    };
    for (const Case& c : cases) {
        try {
            parseScript("wait 1\n# fine\n" + c.line + "\nwait 1\n");
            ADD_FAILURE() << "accepted: " << c.line.substr(0, 80);
        } catch (const ScriptError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.line, 3) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // No raw control byte may reach the message, so printing it cannot change the state of
            // a terminal.
            EXPECT_EQ(std::count_if(message.begin(), message.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }),
                      0)
                << message;
            // The input line can be over 4096 bytes long, so a message this short proves that only
            // its beginning is quoted.
            EXPECT_LT(message.size(), 250u) << message;
        }
    }
    // The longest name allowed still passes; the first case above is one byte longer.
    EXPECT_EQ(parseScript("shot " + longest + "\n").at(0).name, longest);

    std::string most;
    for (std::size_t i = 0; i < kMaxScriptLines; ++i) {
        most += "state\n";
    }
    // The newline that ends the last command does not begin another line, so a text of exactly the
    // maximum is accepted.
    EXPECT_EQ(parseScript(most).size(), kMaxScriptLines);
    // Blank lines and comments are lines too: a file of nothing else is read no further.
    const std::string blanks(kMaxScriptLines + 1, '\n');
    for (const std::string& tooMany : {most + "\n", most + "# one more\n", blanks + std::string(1 << 20, '\n')}) {
        try {
            parseScript(tooMany);
            ADD_FAILURE() << "accepted more lines than a script holds";
        } catch (const ScriptError& error) {
            // The third text has over a million lines beyond the limit, yet the number reported is
            // the first line too many: parsing stops there.
            EXPECT_EQ(error.line, static_cast<int>(kMaxScriptLines) + 1) << error.what();
        }
    }
}

TEST(ReplayScript, NoScriptRunsLongerThanARunHolds) {
    const std::string most = std::to_string(kMaxScriptFrames);
    // Integer division, so the last case below needs an even kMaxScriptFrames. With 7, half would
    // be 3, and 3 + 3 + 1 would still fit.
    const std::string half = std::to_string(kMaxScriptFrames / 2);
    EXPECT_EQ(parseScript("wait " + most + "\n").at(0).frames, kMaxScriptFrames);
    EXPECT_EQ(parseScript("hold " + half + " left\nwait " + half + "\n").size(), 2u);
    struct Case {
        std::string script;
        int line;
        std::string says;
    };
    // Two different refusals: a single count larger than the bound is reported as such, even when
    // it is too big for a 32-bit int, while counts that fit one by one but not together are
    // reported on the line where the sum passes the bound.
    const std::vector<Case> cases = {
        {"wait " + std::to_string(kMaxScriptFrames + 1) + "\n", 1, "frames are more than a run holds"},
        {"hold 999999999999 left\n", 1, "frames are more than a run holds"},
        {"wait 99999999999999\n", 1, "frames are more than a run holds"},
        {"wait " + most + "\nstate\n# a comment\nwait 1\n", 4, "the script runs past"},
        {"hold " + half + " up\nhold " + half + " down\nhold 1 left\n", 3, "the script runs past"},
    };
    for (const Case& c : cases) {
        try {
            parseScript(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST(ReplayScript, AFileIsReadAsItsTextAndWhatIsNoRegularFileIsRefused) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/walk.txt";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before readScriptFile opens it.
    std::ofstream(path) << "hold 2 left\nshot a\nstate"; // the last line without its end
    const std::vector<ScriptCommand> commands = readScriptFile(path);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].kind, Kind::State);
    EXPECT_EQ(commands[2].line, 3);

    ASSERT_EQ(::mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    // Reading these as files would go wrong in different ways: opening a pipe that has no writer
    // can block, and /dev/zero never ends.
    for (const std::string& refused : {dir.path(), dir.path() + "/pipe", std::string("/dev/zero")}) {
        try {
            readScriptFile(refused);
            ADD_FAILURE() << "read " << refused;
        } catch (const ScriptError& error) {
            // A ScriptError would mean that the content was read and parsed; the refusal has to
            // come earlier, as a plain runtime_error that names the path.
            ADD_FAILURE() << refused << " judged by its lines: " << error.what();
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("cannot read " + refused + ": it is ", 0), 0u) << error.what();
        }
    }
}

TEST(ReplayScript, TheClockAdvancesASixtiethOfASecondPerFrame) {
    struct Case {
        std::int64_t frame;
        sf::Int64 microseconds;
    };
    // Each time is worked out from the frame number and rounded down: 31 frames are 516666.67
    // microseconds, so 516666. Adding 16666 per frame would drift, giving 999960 after 60 frames
    // instead of 1000000. The last case is an hour, whose 3600000000 microseconds do not fit a
    // signed 32-bit integer.
    for (const Case& c : std::vector<Case>{
             {0, 0}, {1, 16666}, {30, 500000}, {31, 516666}, {60, 1000000}, {62, 1033333}, {216000, 3600000000}}) {
        EXPECT_EQ(scriptedTime(c.frame).asMicroseconds(), c.microseconds) << "frame " << c.frame;
    }
}

} // namespace
