// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/replay_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using Kind = ScriptCommand::Kind;

TEST(ReplayScript, ReadsEveryCommandSkippingCommentsAndBlankLines) {
    const std::vector<ScriptCommand> commands = parseScript("# a walk\n"
                                                            "\n"
                                                            "hold 60 right up   # diagonal\n"
                                                            "  wait 5\n"
                                                            "shot after_walk\n"
                                                            "state\n"
                                                            "hold 1 left right up down fire water stone giveup\n"
                                                            "hold 0 fire\n");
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
    EXPECT_EQ(commands[5].frames, 0);
    EXPECT_TRUE(parseScript("").empty());
    EXPECT_TRUE(parseScript("# nothing\n\n   \n").empty());
}

TEST(ReplayScript, AMalformedLineIsReportedByItsNumber) {
    const std::vector<std::string> bad = {
        "hold 3",    "hold x left", "hold 3 jump", "hold -1 left", "hold 2.5 left",       "wait",          "wait -1",
        "wait 2 3",  "wait two",    "shot",        "shot a b",     "shot ../escape",      "shot dir/name", "shot ..",
        "state now", "jump 3",      "Hold 3 left", "hold 3 Left",  "wait 99999999999999",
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

TEST(ReplayScript, TheClockAdvancesASixtiethOfASecondPerFrame) {
    struct Case {
        std::int64_t frame;
        sf::Int64 microseconds;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0}, {1, 16666}, {30, 500000}, {31, 516666}, {60, 1000000}, {62, 1033333}, {216000, 3600000000}}) {
        EXPECT_EQ(scriptedTime(c.frame).asMicroseconds(), c.microseconds) << "frame " << c.frame;
    }
}

} // namespace
