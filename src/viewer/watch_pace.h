// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's pace: which recorded frame is due on screen now. The watch time runs on
// the clock, scaled by the speed, and stands still while paused; the frame due is the
// latest whose recorded time is not past it, so a run is watched at the pace it was
// played at, however fast the window draws. WatchDriver asks it before each picture;
// the clock is a seam, so the pace is tested with a fake one and no window.
#include "window/frame_pacer.h"

#include <SFML/System/Time.hpp>

#include <functional>

namespace Torv {

// The recorded game time of a frame of the game in hand (0 at frame 0).
using FrameTimes = std::function<sf::Time(int frame)>;

class WatchPace {
public:
    // A picture that comes this much later than the one before (the drawing stalled)
    // counts only this much: the rest of the wait is given up, and the viewer goes on
    // at the recorded pace from where it stood instead of racing to catch up.
    static constexpr sf::Int64 kMostWaitMicroseconds = 250000;
    // The most frames run for one picture. A recording whose clock stands still for
    // a while has many frames due at once; they run this many a picture.
    static constexpr int kMostFramesPerPicture = 64;

    explicit WatchPace(PacingClock& clock);

    // Puts the watch time at game time `at` now: a new game, a step, a landed jump.
    void moveTo(sf::Time at);
    // The speed as a power of two (WatchSpeed::level). The watch time goes on from
    // where it stands, so a change never moves the picture.
    void setLevel(int level);
    // While paused the watch time stands still; it goes on from there once resumed.
    void setPaused(bool paused);

    // The watch time now: where it was put, plus the clock's time since, scaled.
    sf::Time time();
    // Where the viewer stands in the game: the watch time, but never before the frame
    // on screen (`shown`) nor at or past the next one (of `last`), where the times
    // allow. The arrows jump from here, so back and forward again come home.
    sf::Time position(int shown, int last, const FrameTimes& timeOf);

    // The frames to run for the next picture from `shown`, the frame on screen of a
    // game of `last` recorded frames: those whose times the watch time has reached, at
    // most kMostFramesPerPicture. 0 while paused.
    int framesDue(int shown, int last, const FrameTimes& timeOf);

private:
    sf::Int64 now() const { return clock_.now().asMicroseconds(); }

    PacingClock& clock_;
    sf::Int64 at_ = 0;          // the watch time at `since_`
    sf::Int64 since_ = 0;       // when the watch time was put at `at_`, on the clock
    sf::Int64 lastPicture_ = 0; // when frames were last asked for, on the clock
    int level_ = 0;
    bool paused_ = false;
};

} // namespace Torv
