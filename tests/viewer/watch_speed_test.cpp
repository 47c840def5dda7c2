// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's speeds: how many frames each shown picture runs, from x1/4 to x8, and
// the line that says where the viewer stands, or where it is jumping to.
#include "viewer/watch_overlay.h"
#include "viewer/watch_speed.h"

#include <gtest/gtest.h>

namespace {

using namespace Torv;

TEST(WatchSpeed, EachSpeedRunsItsShareOfFramesPerPicture) {
    struct Case {
        int presses; // + for faster, - for slower, from x1
        std::string label;
        std::vector<int> framesPerPicture; // the first eight pictures
    };
    const std::vector<Case> cases = {
        {0, "x1", {1, 1, 1, 1, 1, 1, 1, 1}},    {1, "x2", {2, 2, 2, 2, 2, 2, 2, 2}},
        {3, "x8", {8, 8, 8, 8, 8, 8, 8, 8}},    {9, "x8", {8, 8, 8, 8, 8, 8, 8, 8}},
        {-1, "x1/2", {0, 1, 0, 1, 0, 1, 0, 1}}, {-2, "x1/4", {0, 0, 0, 1, 0, 0, 0, 1}},
        {-7, "x1/4", {0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        WatchSpeed speed;
        for (int i = 0; i < std::abs(c.presses); ++i) {
            c.presses > 0 ? speed.faster() : speed.slower();
        }
        EXPECT_EQ(speed.label(), c.label) << c.presses;
        EXPECT_EQ(speed.audible(), c.presses <= 0) << c.presses;
        std::vector<int> frames;
        for (int picture = 0; picture < 8; ++picture) {
            frames.push_back(speed.framesForNextPicture());
        }
        EXPECT_EQ(frames, c.framesPerPicture) << c.label;
    }
}

TEST(WatchSpeed, TheViewersLineSaysGameTimeSpeedAndPause) {
    struct Case {
        WatchStatus status;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{1, sf::milliseconds(0), "x1", false, "", "", 0.f}, "game 1  0:00  x1"},
        {{2, sf::milliseconds(65999), "x1/2", true, "", "", 0.f}, "game 2  1:05  x1/2  paused"},
        {{12, sf::seconds(3599.5f), "x8", true, "end of recording", "", 0.f},
         "game 12  59:59  end of recording  paused"},
        {{5, sf::seconds(41.f), "x1", false, "end of recording", "", 0.f}, "game 5  0:41  end of recording"},
        {{3, sf::seconds(3600.f), "x1", false, "", "", 0.f}, "game 3  60:00  x1"},
        // A jump says where it goes and how far it has come, instead of the speed.
        {{1, sf::seconds(725.f), "x2", true, "", "to 14:30", 0.456f}, "game 1  12:05  to 14:30  45%  paused"},
        {{4, sf::seconds(1.f), "x1", false, "", "to the end of the game", 1.f},
         "game 4  0:01  to the end of the game  100%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlayText(c.status), c.text);
    }
}

} // namespace
