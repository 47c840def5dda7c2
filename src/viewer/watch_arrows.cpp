// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_arrows.h"

#include <algorithm>

namespace Torv {

ArrowStand WatchArrows::back(ArrowStand from, const FrameAtTime& frameAt, const FrameTimes& timeOf) const {
    const sf::Time at = std::max(sf::Time::Zero, from.at - sf::microseconds(kJumpMicroseconds));
    const int frame = frameAt(at);
    if (frame < from.frame) {
        return {frame, at};
    }
    // The frames from the one left to the one of that time share their recorded time:
    // back to the first frame of that time, never past the one left.
    const sf::Time time = timeOf(frame);
    const int before = frameAt(time - sf::microseconds(1));
    const int first = timeOf(before) < time ? before + 1 : before;
    return {std::min(from.frame, first), at};
}

ArrowStand WatchArrows::press(Way way, ArrowStand from, bool chained, const FrameAtTime& frameAt,
                              const FrameTimes& timeOf) {
    if (way == Way::Back) {
        const ArrowStand to = back(from, frameAt, timeOf);
        // A chain of Lefts comes back by the time alone.
        leftFrom_ = chained ? std::nullopt : std::optional<ArrowStand>(from);
        leftTo_ = to;
        return to;
    }
    const std::optional<ArrowStand> left = leftFrom_;
    leftFrom_.reset();
    if (!chained && left && from == leftTo_) {
        // Standing where Left landed: back to where it left, whatever frames share the time.
        return *left;
    }
    const sf::Time at = from.at + sf::microseconds(kJumpMicroseconds);
    return {std::max(from.frame, frameAt(at)), at};
}

} // namespace Torv
