// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which snapshot goes first when the viewer's snapshots hold too much: the one that
// leaves the smallest gap for its distance from the frame on screen, ahead of it
// counting double; never the game's first. Let go one at a time, they end up spaced
// wider and wider away from the frame on screen, and close behind it.
#include "game/snapshot_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Torv::SnapshotThinning;

std::vector<int> everyFrom(int first, int last, int step) {
    std::vector<int> frames;
    for (int frame = first; frame <= last; frame += step) {
        frames.push_back(frame);
    }
    return frames;
}

TEST(SnapshotThinning, TheLeastNeededGoesFirst) {
    const SnapshotThinning thinning(100);
    struct Case {
        const char* what;
        std::vector<int> frames;
        int focus;
        int least;
    };
    const std::vector<Case> cases = {
        {"the oldest but the first, watching at the end", everyFrom(0, 2000, 100), 2000, 100},
        {"ahead counts double: the last, from the middle", everyFrom(0, 2000, 100), 1000, 2000},
        {"a snapshot in a thin stretch stays",
         {0, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000},
         2000,
         1100},
        {"the only one but the first", {0, 500}, 500, 500},
        {"none but the first", {0}, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thinning.leastNeeded(c.frames, c.focus), c.least) << c.what;
    }
}

TEST(SnapshotThinning, ThinnedOneAtATimeTheyAreDenseBehindTheFrameOnScreen) {
    const SnapshotThinning thinning(100);
    std::vector<int> frames = everyFrom(0, 100000, 100);
    while (frames.size() > 40) {
        const int least = thinning.leastNeeded(frames, 100000);
        ASSERT_GT(least, 0);
        frames.erase(std::find(frames.begin(), frames.end(), least));
    }
    EXPECT_EQ(frames.front(), 0);
    // Close behind the frame on screen, every snapshot is kept; further away, the
    // gaps grow with the distance.
    const std::vector<int> closeBehind = everyFrom(99400, 100000, 100);
    EXPECT_TRUE(std::includes(frames.begin(), frames.end(), closeBehind.begin(), closeBehind.end()));
    for (std::size_t i = 2; i + 1 < frames.size(); ++i) {
        EXPECT_LE(frames[i] - frames[i - 1], (100000 - frames[i - 1]) / 2 + 100) << "after frame " << frames[i - 1];
    }
    EXPECT_GT(frames[1] - frames[0], 10000) << "far away the gaps are wide";
}

} // namespace
