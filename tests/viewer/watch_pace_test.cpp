// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's pace on a clock of the test's own, without a window: at every speed and
// picture rate the frame on screen is the one of the recorded time the watch has come
// to; a stall in the drawing, a recording whose clock stands still, a pause and a
// change of speed neither race nor lurch; and back 5 s and forward 5 s come home.
#include "viewer/watch_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Torv;

class FakeClock : public PacingClock {
public:
    sf::Time now() override { return sf::microseconds(time); }
    void sleep(sf::Time duration) override { time += duration.asMicroseconds(); }
    sf::Int64 time = 5000000; // any start
};

// The recorded times of one game, frame 1 first.
struct Recorded {
    std::vector<sf::Int64> times;

    // `frames` frames `spacing` apart; with `jitter`, every other one that much later,
    // as a real machine's frames come.
    static Recorded spaced(int frames, sf::Int64 spacing, sf::Int64 jitter = 0) {
        Recorded recorded;
        for (int frame = 1; frame <= frames; ++frame) {
            recorded.times.push_back(frame * spacing + (frame % 2 ? jitter : 0));
        }
        return recorded;
    }
    int last() const { return static_cast<int>(times.size()); }
    FrameTimes timeOf() const {
        return [this](int frame) { return sf::microseconds(frame <= 0 ? 0 : times[frame - 1]); };
    }
    // The latest frame whose time is not past `time` (0 before the first).
    int frameAt(sf::Int64 time) const {
        return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    }
};

// The viewer's loop, as far as the pace sees it: a picture every 1/rate s of the clock.
struct Viewer {
    Viewer(const Recorded& recorded, int rate) : recorded(recorded), rate(rate), pace(clock) {}

    // Runs one picture after its wait; returns the frames it ran.
    int picture() {
        ++pictures;
        clock.time = start + pictures * 1000000 / rate + stalled;
        const int frames = pace.framesDue(shown, recorded.last(), recorded.timeOf());
        shown += frames;
        return frames;
    }

    const Recorded& recorded;
    const int rate;
    FakeClock clock;
    WatchPace pace;
    const sf::Int64 start = clock.time;
    sf::Int64 pictures = 0;
    sf::Int64 stalled = 0; // added to the picture times from now on
    int shown = 0;
};

TEST(WatchPace, TheFrameOnScreenIsTheOneOfTheRecordedTimeAtAnySpeedAndPictureRate) {
    struct Case {
        const char* what;
        sf::Int64 spacing; // of the recorded frames
        sf::Int64 jitter;
        int rate;  // pictures a second
        int level; // the speed, as a power of two
    };
    const std::vector<Case> cases = {
        {"played at 40 frames a second, watched at 60 pictures", 25000, 0, 60, 0},
        {"played at 60, watched at 60", 16667, 0, 60, 0},
        {"played at 60 on a busy machine", 16000, 1334, 60, 0},
        {"full screen drawing 42 pictures a second", 16667, 0, 42, 0},
        {"played at 37.6, watched on a 144 Hz display", 26596, 0, 144, 0},
        {"x8 at 42 pictures", 16667, 0, 42, 3},
        {"x2 of a 40 frame run", 25000, 0, 60, 1},
        {"x1/4", 16667, 0, 60, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Recorded recorded = Recorded::spaced(4000, c.spacing, c.jitter);
        Viewer viewer(recorded, c.rate);
        viewer.pace.setLevel(c.level);
        // A minute of watching, or the recording's end.
        for (int picture = 0; picture < 60 * c.rate && viewer.shown < recorded.last(); ++picture) {
            viewer.picture();
            const sf::Int64 wall = viewer.clock.time - viewer.start;
            const sf::Int64 watched = c.level >= 0 ? wall << c.level : wall >> -c.level;
            ASSERT_EQ(viewer.shown, recorded.frameAt(watched)) << "picture " << picture;
        }
    }
}

TEST(WatchPace, NeitherAStallNorAStandingClockRacesOrFallsBehindForGood) {
    struct Case {
        const char* what;
        sf::Int64 stall; // the drawing stands still this long at picture 300
        int level;
        int stillFrames; // frames 301 on at one recorded time
    };
    const std::vector<Case> cases = {
        {"a stall of 2 s", 2000000, 0, 0},
        {"a stall of 2 s at x8", 2000000, 3, 0},
        {"a stall of a minute", 60000000, 0, 0},
        {"500 frames at one time", 0, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded recorded = Recorded::spaced(20000, 16667);
        for (int frame = 301; frame <= 300 + c.stillFrames; ++frame) {
            recorded.times[frame - 1] = recorded.times[299];
        }
        for (int frame = 301 + c.stillFrames; frame <= recorded.last(); ++frame) {
            recorded.times[frame - 1] = recorded.times[299] + (frame - 300 - c.stillFrames) * 16667;
        }
        Viewer viewer(recorded, 60);
        viewer.pace.setLevel(c.level);
        const int beforeStall = 300 >> std::max(0, c.level);
        for (int picture = 0; picture < beforeStall; ++picture) {
            viewer.picture();
        }
        viewer.stalled = c.stall;
        // The wait a stall is counted as, at the speed's pace; frames at one time, the cap.
        const int counted = c.stillFrames > 0
                                ? WatchPace::kMostFramesPerPicture
                                : static_cast<int>((WatchPace::kMostWaitMicroseconds << c.level) / 16667) + 1;
        EXPECT_LE(viewer.picture(), std::min(WatchPace::kMostFramesPerPicture, counted));
        int pictures = 1;
        while (viewer.shown <= 300 + c.stillFrames) {
            ASSERT_LE(viewer.picture(), WatchPace::kMostFramesPerPicture);
            ++pictures;
        }
        EXPECT_LE(pictures, 1 + c.stillFrames / WatchPace::kMostFramesPerPicture + 1);
        // Then the recorded pace again, from where it stood: as many frames a second
        // as the speed makes, and no catching up.
        const int from = viewer.shown;
        for (int picture = 0; picture < 600; ++picture) {
            ASSERT_LE(viewer.picture(), (1 << c.level) + 1) << "picture " << picture << " after";
        }
        EXPECT_NEAR(viewer.shown - from, 600 << c.level, 1 << c.level);
    }
}

TEST(WatchPace, PauseStepAndSpeedGoOnFromWhereTheyStandWithoutALurch) {
    const Recorded recorded = Recorded::spaced(20000, 16667);
    Viewer viewer(recorded, 60);
    for (int picture = 0; picture < 600; ++picture) {
        viewer.picture();
    }
    const int before = viewer.shown;
    viewer.pace.setPaused(true);
    for (int picture = 0; picture < 300; ++picture) {
        ASSERT_EQ(viewer.picture(), 0);
    }
    viewer.pace.setPaused(false);
    EXPECT_LE(viewer.picture(), 1) << "resumed";
    // A step puts the watch at the frame stepped to.
    viewer.pace.setPaused(true);
    viewer.shown += 1;
    viewer.pace.moveTo(recorded.timeOf()(viewer.shown));
    viewer.pace.setPaused(false);
    EXPECT_LE(viewer.picture(), 1) << "the frame stepped to";
    viewer.pace.setLevel(3);
    EXPECT_LE(viewer.picture(), 9) << "x8";
    viewer.pace.setLevel(-2);
    EXPECT_LE(viewer.picture(), 1) << "x1/4";
    EXPECT_LE(viewer.shown - before, 12);
}

TEST(WatchPace, BackFiveSecondsAndForwardAgainLandsWhereItStarted) {
    // Frames a little uneven, and the pause taken between two frames.
    const Recorded recorded = Recorded::spaced(2000, 16667, 700);
    FakeClock clock;
    WatchPace pace(clock);
    pace.setPaused(true);
    const sf::Time five = sf::seconds(5);
    for (int frame = 400; frame < 1600; ++frame) {
        pace.moveTo(recorded.timeOf()(frame) + sf::microseconds(frame % 7 * 1000));
        const sf::Time back = pace.position(frame, recorded.last(), recorded.timeOf()) - five;
        const int landed = recorded.frameAt(back.asMicroseconds());
        pace.moveTo(back);
        const sf::Time forward = pace.position(landed, recorded.last(), recorded.timeOf()) + five;
        ASSERT_EQ(recorded.frameAt(forward.asMicroseconds()), frame) << "back to " << landed;
    }
}

} // namespace
