// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's beat: 60 steps a second of real time, whatever the display's refresh rate,
// with vertical sync or without. Every loop of a player's window (the title card, the
// games and their cards, the pause card, the viewer) asks it, after showing a picture,
// how many steps to run before the next one. The clock is a seam, so the pacing is
// tested over any display in no time.
#include <SFML/System/Time.hpp>

namespace Torv {

// Where the pacer reads the time and waits. The game's is the system's steady clock;
// a test's advances only when told, as a display that holds each picture would.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual sf::Time now() = 0;
    virtual void sleep(sf::Time duration) = 0;
};

// The system's steady clock and sf::sleep.
class SystemPacingClock : public PacingClock {
public:
    sf::Time now() override;
    void sleep(sf::Time duration) override;
};

class FramePacer {
public:
    static constexpr int kStepsPerSecond = 60;
    // A machine that falls behind runs at most this many steps for one picture (the
    // last of them drawn); the time of any more is given up, so the game slows down
    // instead of racing through what it missed.
    static constexpr int kMostStepsPerPicture = 4;
    // With the display holding pictures, one shown sooner than this after the one
    // before was not held (a hidden window, a driver that ignores vertical sync): the
    // pacer waits for the next step then, so the loop never spins.
    static constexpr sf::Int64 kShortestRefreshMicroseconds = 1000000 / 300;

    explicit FramePacer(PacingClock& clock);

    // Whether showing a picture waits for the display's next refresh (vertical sync):
    // the display then keeps the time between pictures, and the pacer only counts the
    // steps due. Off at first.
    void setDisplayHolds(bool holds) { displayHolds_ = holds; }
    bool displayHolds() const { return displayHolds_; }

    // Called right after a picture is shown: says how many steps are due now, at most
    // kMostStepsPerPicture. Without vertical sync it waits until the next step is due
    // first, so the answer is 1 at least; with it, a display faster than 60 Hz shows
    // some steps twice, and the answer is 0 for those pictures. The first call after
    // construction or restart() counts from itself: its one step is due 1/60 s later.
    int stepsForNextPicture();

    // Forgets the beat so far, so the next call counts from its own moment: after a
    // pause, a new game or anything else that held the loop, nothing is owed.
    void restart();

    // All the time given up so far because the machine fell behind. The game's clock
    // leaves it out, so the demons slow down with the rest of the game.
    sf::Time dropped() const { return dropped_; }

private:
    // When step `n` counted from `base_` is due.
    sf::Int64 dueMicroseconds(sf::Int64 n) const;

    PacingClock& clock_;
    bool displayHolds_ = false;
    sf::Int64 lastAnswer_ = 0; // when the last call returned
    bool started_ = false;
    sf::Int64 base_ = 0;  // when step 0 was due, in microseconds of the clock
    sf::Int64 given_ = 0; // steps handed out since `base_`
    sf::Time dropped_;
};

} // namespace Torv
