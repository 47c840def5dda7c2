// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_jump.h"

#include <algorithm>
#include <cstdio>

namespace Torv {

WatchJump::WatchJump(WatchedRun& run, Kind kind, int frame)
    : kind(kind), target(kind == Kind::ToFrame ? run.seekable(frame) : 0), run_(run) {
    if (kind == Kind::ToFrame && run.lastFrame() > 0) {
        run.rewindFor(target);
    }
    from_ = run.game().frames;
}

int WatchJump::lastUndrawn() const {
    return kind == Kind::ToFrame ? target - 1 : run_.lastFrame();
}

bool WatchJump::done() const {
    const Game& game = run_.game();
    if (run_.lastFrame() == 0) {
        return true;
    }
    return game.frames >= lastUndrawn() || (kind == Kind::ToGameEnd && game.over());
}

bool WatchJump::runSlice(const SliceClock& clock, sf::Time slice) {
    const sf::Time start = clock();
    while (!done()) {
        run_.step(nullptr);
        if (clock() - start >= slice) {
            break;
        }
    }
    return done();
}

float WatchJump::progress() const {
    const int total = lastUndrawn() - from_;
    if (total <= 0 || done()) {
        return 1.f;
    }
    return std::clamp(static_cast<float>(run_.game().frames - from_) / static_cast<float>(total), 0.f, 1.f);
}

std::string WatchJump::where() const {
    if (kind == Kind::ToGameEnd) {
        return "to the end of the game";
    }
    const long long seconds = run_.timeOf(target).asMicroseconds() / 1000000;
    char text[48];
    std::snprintf(text, sizeof text, "to %lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace Torv
