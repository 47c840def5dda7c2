// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/frame_pacer.h"

#include <SFML/System/Sleep.hpp>

#include <chrono>

namespace Torv {

sf::Time SystemPacingClock::now() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return sf::microseconds(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

void SystemPacingClock::sleep(sf::Time duration) {
    sf::sleep(duration);
}

FramePacer::FramePacer(PacingClock& clock) : clock_(clock) {}

sf::Int64 FramePacer::dueMicroseconds(sf::Int64 n) const {
    // Counted from the base each time, so 1/60 s never adds up to a drift.
    return base_ + n * 1000000 / kStepsPerSecond;
}

void FramePacer::restart() {
    started_ = false;
}

int FramePacer::stepsForNextPicture() {
    sf::Int64 now = clock_.now().asMicroseconds();
    const bool firstCall = !started_;
    if (!started_) {
        // The picture just shown was the first step: the next is due 1/60 s from now.
        started_ = true;
        base_ = now;
        given_ = 1;
    }
    const sf::Int64 next = dueMicroseconds(given_);
    // A display that holds each picture keeps the loop's time; one that did not hold
    // this one is waited for like any other.
    const bool held = displayHolds_ && !firstCall && now - lastAnswer_ >= kShortestRefreshMicroseconds;
    if (now < next) {
        if (held) {
            lastAnswer_ = now;
            return 0;
        }
        clock_.sleep(sf::microseconds(next - now));
        now = clock_.now().asMicroseconds();
    }
    lastAnswer_ = now;
    // Every step due by now (one at least: the wait was for it, or it was due already).
    sf::Int64 due = 1;
    while (dueMicroseconds(given_ + due) <= now) {
        ++due;
        if (due > kMostStepsPerPicture) {
            // Too far behind: keep the steps it may run and count the rest from now.
            const sf::Int64 kept = dueMicroseconds(given_ + kMostStepsPerPicture - 1);
            const sf::Int64 skipped = now - kept;
            dropped_ += sf::microseconds(skipped);
            base_ = now;
            given_ = 1;
            return kMostStepsPerPicture;
        }
    }
    given_ += due;
    return static_cast<int>(due);
}

} // namespace Torv
