// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the viewer's arrows land, without a window: quick taps of the same arrow add up
// their 5 s, and where the recorded clock stands still Left never lands after the frame
// it left, and Right after it comes back to the very frame.
#include "viewer/watch_arrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Torv;
using Way = WatchArrows::Way;

// The recorded times of one game, frame 1 first, answering as WatchedRun does.
struct Recorded {
    std::vector<sf::Int64> times;

    void steady(int frames, sf::Int64 spacing) {
        const sf::Int64 from = times.empty() ? 0 : times.back();
        for (int frame = 1; frame <= frames; ++frame) {
            times.push_back(from + frame * spacing);
        }
    }
    void still(int frames) { times.insert(times.end(), static_cast<std::size_t>(frames), last()); }
    sf::Int64 last() const { return times.empty() ? 0 : times.back(); }
    int frames() const { return static_cast<int>(times.size()); }

    FrameTimes timeOf() const {
        return [this](int frame) { return sf::microseconds(frame <= 0 ? 0 : times[frame - 1]); };
    }
    FrameAtTime frameAt() const {
        return [this](sf::Time time) {
            const auto after = std::upper_bound(times.begin(), times.end(), time.asMicroseconds());
            return std::max(1, static_cast<int>(after - times.begin()));
        };
    }
    ArrowStand standOn(int frame) const { return {frame, timeOf()(frame)}; }
};

TEST(WatchArrows, QuickTapsOfOneArrowAddUpTheirFiveSeconds) {
    // An hour at 60 frames a second.
    Recorded recorded;
    recorded.steady(216000, 16667);
    const ArrowStand from = recorded.standOn(200000);
    for (const Way way : {Way::Forward, Way::Back}) {
        WatchArrows arrows;
        ArrowStand going = arrows.press(way, from, false, recorded.frameAt(), recorded.timeOf());
        for (int tap = 2; tap <= 3; ++tap) {
            // Pressed while the jump before runs: on from where that one goes.
            going = arrows.press(way, going, true, recorded.frameAt(), recorded.timeOf());
        }
        const sf::Time want = from.at + sf::seconds(way == Way::Forward ? 15.f : -15.f);
        EXPECT_EQ(going.at, want);
        EXPECT_EQ(going.frame, recorded.frameAt()(want));
    }
    // A tap after the jump landed goes from where the viewer stands, as any first tap.
    WatchArrows arrows;
    const ArrowStand landed = arrows.press(Way::Forward, from, false, recorded.frameAt(), recorded.timeOf());
    const ArrowStand again =
        arrows.press(Way::Forward, recorded.standOn(landed.frame + 30), false, recorded.frameAt(), recorded.timeOf());
    EXPECT_EQ(again.at, recorded.timeOf()(landed.frame + 30) + sf::seconds(5));
}

TEST(WatchArrows, WhereTheClockStandsStillLeftGoesBackAndRightComesHome) {
    // 200,000 frames at time 0, then ten seconds of play, a stall of 3,000 frames, and
    // play again.
    Recorded recorded;
    recorded.still(200000);
    recorded.steady(600, 16667);
    recorded.still(3000);
    recorded.steady(600, 16667);

    WatchArrows arrows;
    const ArrowStand left =
        arrows.press(Way::Back, recorded.standOn(11200), false, recorded.frameAt(), recorded.timeOf());
    EXPECT_EQ(left.frame, 1);
    const ArrowStand home = arrows.press(Way::Forward, left, false, recorded.frameAt(), recorded.timeOf());
    EXPECT_EQ(home, recorded.standOn(11200));

    for (int frame = 1; frame <= recorded.frames(); frame += 97) {
        const ArrowStand from = recorded.standOn(frame);
        const ArrowStand back = arrows.press(Way::Back, from, false, recorded.frameAt(), recorded.timeOf());
        ASSERT_LE(back.frame, frame);
        ASSERT_GE(back.frame, 1);
        ASSERT_EQ(arrows.press(Way::Forward, back, false, recorded.frameAt(), recorded.timeOf()), from)
            << "Left from frame " << frame << " went to " << back.frame;
    }
    // Two Lefts chained come back by the time: Right goes 5 s on from where they landed.
    const ArrowStand from = recorded.standOn(recorded.frames());
    const ArrowStand once = arrows.press(Way::Back, from, false, recorded.frameAt(), recorded.timeOf());
    const ArrowStand twice = arrows.press(Way::Back, once, true, recorded.frameAt(), recorded.timeOf());
    const ArrowStand right = arrows.press(Way::Forward, twice, false, recorded.frameAt(), recorded.timeOf());
    EXPECT_EQ(right.at, twice.at + sf::seconds(5));
}

} // namespace
