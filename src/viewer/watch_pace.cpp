// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_pace.h"

#include <algorithm>

namespace Torv {

WatchPace::WatchPace(PacingClock& clock) : clock_(clock) {
    moveTo(sf::Time::Zero);
}

void WatchPace::moveTo(sf::Time at) {
    at_ = std::max<sf::Int64>(0, at.asMicroseconds());
    since_ = now();
    lastPicture_ = since_;
}

void WatchPace::setLevel(int level) {
    moveTo(time());
    level_ = level;
}

void WatchPace::setPaused(bool paused) {
    if (paused != paused_) {
        moveTo(time());
        paused_ = paused;
    }
}

sf::Time WatchPace::time() {
    if (paused_) {
        return sf::microseconds(at_);
    }
    const sf::Int64 wall = now() - since_;
    // Doublings and halvings exactly, so no speed gathers a rounding drift.
    const sf::Int64 watched = level_ >= 0 ? wall << level_ : wall >> -level_;
    return sf::microseconds(at_ + watched);
}

sf::Time WatchPace::position(int shown, int last, const FrameTimes& timeOf) {
    const sf::Time from = timeOf(shown);
    if (shown >= last) {
        return from;
    }
    const sf::Time before = timeOf(shown + 1) - sf::microseconds(1);
    return std::clamp(time(), from, std::max(from, before));
}

int WatchPace::framesDue(int shown, int last, const FrameTimes& timeOf) {
    if (paused_) {
        return 0;
    }
    const sf::Int64 moment = now();
    const sf::Int64 waited = moment - lastPicture_;
    if (waited > kMostWaitMicroseconds) {
        since_ += waited - kMostWaitMicroseconds;
    }
    lastPicture_ = moment;
    const sf::Time watched = time();
    int frame = shown;
    while (frame < last && frame - shown < kMostFramesPerPicture && timeOf(frame + 1) <= watched) {
        ++frame;
    }
    if (frame < last && timeOf(frame + 1) <= watched) {
        // Held back by the cap: the next picture goes on from the frame reached, so
        // the viewer never runs at the cap for good.
        moveTo(timeOf(frame));
        lastPicture_ = moment;
    }
    return frame - shown;
}

} // namespace Torv
