// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's beat on every display, through the pacer's clock seam: a minute of play
// is run in no time on a clock that moves only as the loop would spend time, on
// displays whose driver holds each picture until their next refresh (50 to 144 Hz),
// the pacer waiting for each step or, with vertical sync, leaving the wait to the
// display; on one that never waits (the virtual display, or a driver that ignores
// vertical sync), and on machines too slow for a picture or even for a step each
// 1/60 s. The game must step 60 times a second of real time, never faster, and a slow
// machine must slow the game down, not skip through it.
#include "window/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using namespace Torv;

// Real time as the loop spends it: drawing and stepping cost what the case says, a
// picture shown waits for the next refresh when the display holds it.
class SimulatedClock : public PacingClock {
public:
    sf::Time now() override { return sf::microseconds(now_); }
    void sleep(sf::Time duration) override { now_ += std::max<sf::Int64>(0, duration.asMicroseconds()); }
    void spend(sf::Int64 microseconds) { now_ += microseconds; }
    // Up to the next refresh of a display running at `hertz`.
    void waitForRefresh(int hertz) {
        const sf::Int64 period = 1000000 / hertz;
        now_ = (now_ / period + 1) * period;
    }

private:
    sf::Int64 now_ = 1234567; // any start
};

struct Display {
    std::string name;
    int refreshHertz;      // 0: the picture is shown at once (no vertical sync)
    sf::Int64 drawnStep;   // microseconds a step and its picture take
    sf::Int64 undrawnStep; // microseconds a step run without a picture takes
    // What a minute of play must show.
    double stepsPerSecond;
    int mostStepsPerPicture;
    // The pacer is told that the display holds each picture until its refresh.
    bool verticalSync = false;
};

std::ostream& operator<<(std::ostream& out, const Display& display) {
    return out << display.name;
}

struct Minute {
    sf::Int64 steps = 0;
    sf::Int64 pictures = 0;
    sf::Int64 repeated = 0; // pictures that showed the step before again
    int mostStepsPerPicture = 0;
    // The most steps run by any moment beyond the 60 a second due by then.
    sf::Int64 mostAhead = 0;
    double droppedSeconds = 0;
};

Minute playAMinute(const Display& display) {
    SimulatedClock clock;
    FramePacer pacer(clock);
    pacer.setDisplayHolds(display.verticalSync);
    const sf::Int64 start = clock.now().asMicroseconds();
    const sf::Int64 minute = 60 * 1000000;
    Minute played;
    while (clock.now().asMicroseconds() - start < minute) {
        const int steps = pacer.stepsForNextPicture();
        played.mostStepsPerPicture = std::max(played.mostStepsPerPicture, steps);
        const sf::Int64 elapsed = clock.now().asMicroseconds() - start;
        // Step n (from 0) may not begin before n/60 s, to the microsecond.
        const sf::Int64 allowed = ((elapsed + 1) * 60 + 999999) / 1000000;
        played.mostAhead = std::max(played.mostAhead, played.steps + steps - allowed);
        for (int i = 0; i < steps; ++i) {
            clock.spend(i + 1 == steps ? display.drawnStep : display.undrawnStep);
        }
        if (steps == 0) {
            // The picture before, shown again.
            clock.spend(display.undrawnStep);
            ++played.repeated;
        }
        played.steps += steps;
        if (display.refreshHertz > 0) {
            clock.waitForRefresh(display.refreshHertz);
        }
        ++played.pictures;
    }
    played.droppedSeconds = pacer.dropped().asSeconds();
    return played;
}

class Pacing : public ::testing::TestWithParam<Display> {};

TEST_P(Pacing, StepsSixtyTimesASecondOfRealTimeOrSlowsDown) {
    const Display& display = GetParam();
    const Minute played = playAMinute(display);
    std::cout << display.name << ": " << static_cast<double>(played.steps) / 60.0 << " steps and "
              << static_cast<double>(played.pictures) / 60.0 << " pictures a second, at most "
              << played.mostStepsPerPicture << " steps a picture, " << played.repeated << " shown twice, "
              << played.droppedSeconds << " s given up\n";
    // The minute ends after the picture that passes it: a few steps more at most.
    EXPECT_NEAR(static_cast<double>(played.steps) / 60.0, display.stepsPerSecond, 0.1);
    EXPECT_LE(played.mostAhead, 0) << "a step ran before its time";
    EXPECT_LE(played.mostStepsPerPicture, display.mostStepsPerPicture);
    // What a slow machine cannot run is given up, not owed: the game's clock leaves it
    // out, so it stands for exactly the steps that did not run.
    EXPECT_NEAR(played.droppedSeconds, 60.0 - static_cast<double>(played.steps) / 60.0, 0.1);
    if (display.verticalSync) {
        // A picture each refresh, some of them the step before where the display is
        // faster than the game; a display that holds nothing is paced by the steps.
        const double refresh = display.refreshHertz > 0 ? display.refreshHertz : 60.0;
        EXPECT_NEAR(static_cast<double>(played.pictures) / 60.0, refresh, 1.0);
        if (display.refreshHertz > 60) {
            EXPECT_GT(played.repeated, 0);
        } else if (display.refreshHertz < 60) {
            // Each picture holds a step's time and more: none shows a step again but
            // the one that meets the first step before it is due.
            EXPECT_LE(played.repeated, 1);
        }
    }
}

constexpr sf::Int64 kMs = 1000;

INSTANTIATE_TEST_SUITE_P(EveryDisplay, Pacing,
                         ::testing::Values(
                             // A picture held until the next refresh: the game keeps its speed, showing one
                             // step a picture where the display is fast enough and two now and then where not.
                             Display{"50 Hz", 50, 3 * kMs, 1 * kMs, 60.0, 2},
                             Display{"60 Hz", 60, 3 * kMs, 1 * kMs, 60.0, 2},
                             Display{"75 Hz", 75, 3 * kMs, 1 * kMs, 60.0, 1},
                             Display{"120 Hz", 120, 3 * kMs, 1 * kMs, 60.0, 1},
                             Display{"144 Hz", 144, 3 * kMs, 1 * kMs, 60.0, 1},
                             // With vertical sync the display keeps the time: a picture each refresh, two
                             // steps now and then below 60 Hz, none now and then above it.
                             Display{"50 Hz with vertical sync", 50, 3 * kMs, 1 * kMs, 60.0, 2, true},
                             Display{"60 Hz with vertical sync", 60, 3 * kMs, 1 * kMs, 60.0, 2, true},
                             Display{"75 Hz with vertical sync", 75, 3 * kMs, 1 * kMs, 60.0, 1, true},
                             Display{"120 Hz with vertical sync", 120, 3 * kMs, 1 * kMs, 60.0, 1, true},
                             Display{"144 Hz with vertical sync", 144, 3 * kMs, 1 * kMs, 60.0, 1, true},
                             // Vertical sync asked for, but the driver shows each picture at once.
                             Display{"vertical sync that never holds", 0, 3 * kMs, 1 * kMs, 60.0, 1, true},
                             // The virtual display shows a picture at once.
                             Display{"no vertical sync", 0, 3 * kMs, 1 * kMs, 60.0, 1},
                             // A picture that takes 40 ms: the steps between pictures run undrawn, the
                             // game keeps its speed at 25 pictures a second.
                             Display{"a 40 ms picture", 60, 40 * kMs, 1 * kMs, 60.0, 3},
                             // Every step takes 40 ms, drawn or not: the game slows to what the machine can
                             // run, a few steps a picture at most, and never catches up in a burst.
                             Display{"a 40 ms step", 0, 40 * kMs, 40 * kMs, 25.0, FramePacer::kMostStepsPerPicture}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(FramePacer, NothingIsOwedForATimeTheLoopWasHeldAfterARestart) {
    SimulatedClock clock;
    FramePacer pacer(clock);
    EXPECT_EQ(pacer.stepsForNextPicture(), 1);
    clock.spend(5 * 1000000); // a pause of 5 s, say
    pacer.restart();
    clock.spend(3 * kMs); // the first step after it, drawn and shown
    sf::Time before = clock.now();
    EXPECT_EQ(pacer.stepsForNextPicture(), 1);
    EXPECT_NEAR((clock.now() - before).asSeconds(), 1.0 / 60.0, 1e-5) << "the next step waits its 1/60 s";
    clock.spend(2 * kMs);
    before = clock.now();
    EXPECT_EQ(pacer.stepsForNextPicture(), 1);
    // And the one after is due 1/60 s after that one, less the time its picture took.
    EXPECT_NEAR((clock.now() - before).asSeconds(), 1.0 / 60.0 - 0.002, 1e-5);
    EXPECT_EQ(pacer.dropped(), sf::Time::Zero);
}

TEST(FramePacer, AHeldLoopWithoutARestartCatchesUpAFewStepsAndGivesUpTheRest) {
    SimulatedClock clock;
    FramePacer pacer(clock);
    pacer.stepsForNextPicture();
    clock.spend(1000 * kMs); // the window dragged about for a second
    EXPECT_EQ(pacer.stepsForNextPicture(), FramePacer::kMostStepsPerPicture);
    // The second held holds 60 steps; 4 ran, the time of the other 56 is given up
    // (1 s less the 4 steps' 1/15 s, rounded to the microsecond).
    EXPECT_NEAR(pacer.dropped().asSeconds(), 1.0 - 4.0 / 60.0, 1e-5);
    // And the beat goes on from there, one step at a time.
    EXPECT_EQ(pacer.stepsForNextPicture(), 1);
}

} // namespace
