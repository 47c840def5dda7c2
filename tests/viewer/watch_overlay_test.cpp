// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's corner line: which game of how many, its time out of its length, the
// speed, or where a jump goes and how far it has come, or how the
// watching ended; and the pause whenever it is in force.
#include "viewer/watch_overlay.h"

#include <gtest/gtest.h>

namespace {

using namespace Torv;

WatchStatus status(int game, int games, sf::Time time, sf::Time length, std::string speed, bool paused,
                   std::string ended = "", std::string jump = "", float progress = 0.f) {
    WatchStatus s;
    s.game = game;
    s.games = games;
    s.time = time;
    s.length = length;
    s.speed = std::move(speed);
    s.paused = paused;
    s.ended = std::move(ended);
    s.jump = std::move(jump);
    s.jumpProgress = progress;
    return s;
}

TEST(WatchOverlay, TheLineSaysWhichGameOfHowManyItsTimeOutOfItsLengthSpeedAndPause) {
    struct Case {
        WatchStatus status;
        std::string text;
    };
    const std::vector<Case> cases = {
        {status(1, 1, sf::milliseconds(0), sf::milliseconds(0), "x1", false), "game 1 of 1  0:00 / 0:00  x1"},
        {status(2, 47, sf::milliseconds(65999), sf::seconds(200.f), "x1/2", true),
         "game 2 of 47  1:05 / 3:20  x1/2  paused"},
        {status(12, 12, sf::seconds(3599.5f), sf::seconds(3599.99f), "x8", true, "end of recording"),
         "game 12 of 12  59:59 / 59:59  end of recording  paused"},
        {status(5, 5, sf::seconds(41.f), sf::seconds(41.f), "x1", false, "end of recording"),
         "game 5 of 5  0:41 / 0:41  end of recording"},
        // Past an hour the minutes go on.
        {status(3, 9, sf::seconds(3600.f), sf::seconds(5400.f), "x1", false), "game 3 of 9  60:00 / 90:00  x1"},
        // A jump says where it goes and how far it has come, instead of the speed.
        {status(1, 2, sf::seconds(725.f), sf::seconds(1800.f), "x2", true, "", "to 14:30", 0.456f),
         "game 1 of 2  12:05 / 30:00  to 14:30  45%  paused"},
        {status(2, 3, sf::seconds(1.f), sf::seconds(1.f), "x1", false, "", "to game 1", 0.f),
         "game 2 of 3  0:01 / 0:01  to game 1  0%"},
        {status(4, 4, sf::seconds(1.f), sf::seconds(9.f), "x1", false, "", "to the end of the game", 1.f),
         "game 4 of 4  0:01 / 0:09  to the end of the game  100%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlayText(c.status), c.text);
    }
}

// A clip's marks close the line as printed, whatever comes before them.
TEST(WatchOverlay, TheMarksCloseTheLine) {
    WatchStatus marked = status(2, 3, sf::seconds(12.f), sf::seconds(30.f), "x1", true);
    marked.marks = "[0:05 ]0:09";
    EXPECT_EQ(overlayText(marked), "game 2 of 3  0:12 / 0:30  x1  paused  [0:05 ]0:09");
    marked.ended = "end of recording";
    EXPECT_EQ(overlayText(marked), "game 2 of 3  0:12 / 0:30  end of recording  paused  [0:05 ]0:09");
}

// The line drawn above the corner line: the marks, the clip, or both.
TEST(WatchOverlay, TheClipsLineSaysTheMarksAndTheClip) {
    WatchStatus s;
    EXPECT_EQ(clipLineText(s), "");
    s.marks = "[0:05";
    EXPECT_EQ(clipLineText(s), "[0:05");
    s.clip = "making a clip  3%";
    EXPECT_EQ(clipLineText(s), "[0:05  making a clip  3%");
    s.marks.clear();
    EXPECT_EQ(clipLineText(s), "making a clip  3%");
}

} // namespace
