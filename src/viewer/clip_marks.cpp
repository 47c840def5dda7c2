// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/clip_marks.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Torv {

// Keeps at most two marks in one game and turns them into the frame span of a clip. Both setters
// store through place() and then call order(), so with both marks set start_ never lies after
// end_. A frame below 1 counts as 1 before it is compared with the other mark.
void ClipMarks::place(std::optional<ClipMark>& mark, std::optional<ClipMark>& other, int game, int frame) {
    mark = ClipMark{game, std::max(1, frame)};
    if (other && (other->game != game || other->frame == mark->frame)) {
        other.reset();
    }
}

void ClipMarks::markStart(int game, int frame) {
    place(start_, end_, game, frame);
    order();
}

void ClipMarks::markEnd(int game, int frame) {
    place(end_, start_, game, frame);
    order();
}

void ClipMarks::order() {
    if (start_ && end_ && end_->frame < start_->frame) {
        std::swap(start_, end_);
    }
}

ClipSpan ClipMarks::span(int shown) const {
    ClipSpan span;
    span.game = start_ ? start_->game : end_ ? end_->game : shown;
    if (start_) {
        span.first = start_->frame;
    }
    if (end_) {
        span.last = end_->frame;
    }
    return span;
}

std::string clipMarkClock(sf::Time time) {
    // Cut to whole seconds, never below zero: 80.9 s gives 80 and prints "1:20".
    const long long seconds = std::max<long long>(0, time.asMicroseconds() / 1000000);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace Torv
