// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the viewer's E key starts: a video of part of the run, made beside the viewer's
// own playing a slice at a time between its pictures, so the window keeps answering.
// The viewer only asks and shows what it is told; the clips room makes them.
#include "viewer/clip_marks.h"

#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

namespace Torv {

class WatchClips {
public:
    virtual ~WatchClips() = default;
    // Starts a clip of `span` at `windowSize` (taken to the nearest size a clip can
    // have). What goes wrong is said by line().
    virtual void start(const ClipSpan& span, sf::Vector2u windowSize) = 0;
    // Works on the clip under way for about `budget`.
    virtual void work(sf::Time budget) = 0;
    virtual bool busy() const = 0;
    // The corner line's word on the clip: its progress, then where it went or why it
    // failed; empty before the first.
    virtual std::string line() const = 0;
    // Stops the clip under way and removes what it wrote.
    virtual void stop() = 0;
};

} // namespace Torv
