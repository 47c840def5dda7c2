// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_jump.h"

#include <algorithm>
#include <cstdio>

namespace Torv {

namespace {

// Carries one viewer's jump through a WatchedRun in slices. Construction settles the target and
// moves the run at once to where the undrawn frames begin, so from_ is read only after that.
// runSlice then steps frames or starts games until done() holds or the slice is used up, while
// progress and where describe the jump. The run is held by reference, and its own position is the
// record of how far the jump has come.
int targetOf(const WatchedRun& run, WatchJump::Kind kind, int frame) {
    switch (kind) {
    case WatchJump::Kind::ToFrame:
        return run.seekable(frame);
    case WatchJump::Kind::ToGameStart:
        return std::clamp(frame, 1, std::max(1, run.number()));
    default:
        return 0;
    }
}

} // namespace

WatchJump::WatchJump(WatchedRun& run, Kind kind, int frame)
    : kind(kind), target(targetOf(run, kind, frame)), run_(run) {
    if (kind == Kind::ToFrame && run.lastFrame() > 0) {
        run.rewindFor(target);
    }
    if (kind == Kind::ToGameStart) {
        // The random sequence runs across games: a game the recording does not say
        // where it began stands where the game before it left the run.
        fromGame_ = target;
        // Game 1 ends the search at the latest. With target 4 and only games 1 and 2 starting
        // alone, 4 and 3 are passed over and the jump runs from 2.
        while (fromGame_ > 1 && !run.startsAlone(fromGame_)) {
            --fromGame_;
        }
        run.startGame(fromGame_);
    }
    from_ = run.game().frames;
}

int WatchJump::lastUndrawn() const {
    return kind == Kind::ToFrame ? target - 1 : run_.lastFrame();
}

bool WatchJump::done() const {
    const Game& game = run_.game();
    // Asked before the lastFrame() test, as a game without frames on the way would otherwise end
    // the jump short of its target.
    if (kind == Kind::ToGameStart) {
        return run_.number() == target;
    }
    if (run_.lastFrame() == 0) {
        return true;
    }
    return game.frames >= lastUndrawn() || (kind == Kind::ToGameEnd && game.over());
}

bool WatchJump::runSlice(const SliceClock& clock, sf::Time slice) {
    const sf::Time start = clock();
    while (!done()) {
        const Game& game = run_.game();
        if (kind == Kind::ToGameStart && (game.over() || game.frames >= run_.lastFrame())) {
            run_.startGame(run_.number() + 1);
        } else {
            run_.step(nullptr);
        }
        // Looked at after the work, so even a zero slice moves the jump on by one step.
        if (clock() - start >= slice) {
            break;
        }
    }
    return done();
}

int WatchJump::gameFramesRun() const {
    int frames = run_.game().frames;
    for (int game = fromGame_; game < run_.number(); ++game) {
        frames += run_.lastFrameOf(game);
    }
    return frames;
}

int WatchJump::gameFramesToRun() const {
    int frames = 0;
    for (int game = fromGame_; game < target; ++game) {
        frames += run_.lastFrameOf(game);
    }
    return frames;
}

float WatchJump::progress() const {
    if (done()) {
        return 1.f;
    }
    // From frame 100 to target 301 there are 200 undrawn frames, so at frame 150 the result is 50
    // / 200 = 0.25.
    const int total = kind == Kind::ToGameStart ? gameFramesToRun() : lastUndrawn() - from_;
    const int run = kind == Kind::ToGameStart ? gameFramesRun() : run_.game().frames - from_;
    if (total <= 0) {
        return 1.f;
    }
    return std::clamp(static_cast<float>(run) / static_cast<float>(total), 0.f, 1.f);
}

std::string WatchJump::where() const {
    if (kind == Kind::ToGameEnd) {
        return "to the end of the game";
    }
    if (kind == Kind::ToGameStart) {
        return "to game " + std::to_string(target);
    }
    const long long seconds = run_.timeOf(target).asMicroseconds() / 1000000;
    char text[48];
    std::snprintf(text, sizeof text, "to %lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::pair<WatchJump::Kind, int> previousGameJump(const WatchedRun& run) {
    // Exactly 3 s in already counts as later and restarts this game.
    if (run.number() > 1 && run.timeOf(run.game().frames) < sf::microseconds(kRestartMicroseconds)) {
        return {WatchJump::Kind::ToGameStart, run.number() - 1};
    }
    return {WatchJump::Kind::ToFrame, 1};
}

} // namespace Torv
