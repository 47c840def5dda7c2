// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the viewer's arrows land: Left and Right go 5 s of game time back and forward
// from where the viewer stands, and a press while the jump of the same arrow runs goes
// on 5 s from where that jump is going. Where the recorded clock stands still, many
// frames share one time: Left never lands after the frame it left, and Right pressed
// just after it comes back to the very frame. WatchDriver asks it; no window needed.
#include "viewer/watch_pace.h"

#include <SFML/System/Time.hpp>

#include <functional>
#include <optional>

namespace Torv {

// The frame on screen at a game time, as WatchedRun::frameAt answers.
using FrameAtTime = std::function<int(sf::Time time)>;

// A frame and the watch time the viewer stands at there.
struct ArrowStand {
    int frame = 0;
    sf::Time at;
    bool operator==(const ArrowStand& other) const { return frame == other.frame && at == other.at; }
};

class WatchArrows {
public:
    // How far an arrow goes, in game time.
    static constexpr sf::Int64 kJumpMicroseconds = 5000000;

    enum class Way { Back, Forward };

    // Where the arrow `way` pressed now lands: from `from`, where the viewer stands, or
    // where the running jump of the same arrow goes when `chained`.
    ArrowStand press(Way way, ArrowStand from, bool chained, const FrameAtTime& frameAt, const FrameTimes& timeOf);

private:
    ArrowStand back(ArrowStand from, const FrameAtTime& frameAt, const FrameTimes& timeOf) const;

    // The last Left not chained to another: where it left and where it landed.
    std::optional<ArrowStand> leftFrom_;
    ArrowStand leftTo_;
};

} // namespace Torv
