// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's speeds: how many frames each shown picture runs, from x1/4 to x8.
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

} // namespace
