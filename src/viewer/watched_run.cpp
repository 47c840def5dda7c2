// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watched_run.h"

#include "replay/recorded_frame_host.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Torv {

// Plays one recorded game at a time by feeding its frames to a live Game. startGame() must come
// first, since stepping and seeking work on the game it builds; step() runs one frame, and seek()
// and runToEnd() repeat it.
WatchedRun::WatchedRun(const Recording& recording, const GameServices& services, int snapshotEvery,
                       std::size_t snapshotBudget)
    : snapshots(snapshotEvery, snapshotBudget), follower_(recording), services_(services) {}

void WatchedRun::startGame(int number) {
    if (number < 1 || number > games()) {
        throw std::logic_error("the recording holds no such game");
    }
    // The game before goes first: a game's demons keep the run-wide ids they were given.
    game_.reset();
    number_ = number;
    // Done before the Game is built, so that it starts from the prepared random state.
    follower_.prepareGame(number, services_.random);
    game_ = std::make_unique<Game>(services_);
    snapshots.start(*game_);
    follower_.check(*game_, number_);
}

int WatchedRun::lastFrame() const {
    return follower_.lastFrame(number_);
}

sf::Time WatchedRun::timeOf(int frame) const {
    if (frame <= 0) {
        return sf::Time::Zero;
    }
    return follower_.frame(number_, frame).elapsed;
}

ActionFlags WatchedRun::actionsOf(int frame) const {
    return frame <= 0 ? 0 : follower_.frame(number_, frame).flags;
}

int WatchedRun::frameAt(sf::Time time) const {
    const auto& frames = follower_.recording().games[static_cast<std::size_t>(number_ - 1)].frames;
    // The times never go back within a game.
    const auto after = std::upper_bound(frames.begin(), frames.end(), time,
                                        [](sf::Time t, const RecordedFrame& frame) { return t < frame.elapsed; });
    // The count of frames not past `time` is the latest one's number: with times 10, 20 and 30 ms,
    // 25 ms gives 2, and 5 ms gives 0, raised to 1.
    return std::max(1, static_cast<int>(after - frames.begin()));
}

void WatchedRun::step(sf::RenderTarget* target) {
    if (game_->frames >= lastFrame() || game_->over()) {
        throw std::logic_error("no recorded frame left to run");
    }
    RecordedFrameHost host(follower_.frame(number_, game_->frames + 1), target, audible);
    game_->frame(host);
    snapshots.note(*game_);
    follower_.check(*game_, number_);
}

int WatchedRun::seekable(int frame) const {
    // The inner max keeps the upper bound from falling below the lower in an empty game, which
    // std::clamp does not allow.
    return std::clamp(frame, 1, std::max(1, lastFrame()));
}

void WatchedRun::rewindFor(int frame) {
    if (frame <= game_->frames) {
        // Stops short of `frame` itself, so at least one step is left to draw it: from 300,
        // seek(240) with a snapshot at 120 runs 121 to 239 undrawn, then draws 240.
        restoreSnapshot(*game_, snapshots.latestAtOrBefore(frame - 1));
    }
}

void WatchedRun::seek(int frame, sf::RenderTarget* target) {
    if (lastFrame() == 0) {
        return;
    }
    frame = seekable(frame);
    rewindFor(frame);
    while (game_->frames < frame - 1) {
        step(nullptr);
    }
    if (game_->frames < frame) {
        step(target);
    }
}

void WatchedRun::runToEnd() {
    // A finished game ends the loop too, as step() would throw on it.
    while (game_->frames < lastFrame() && !game_->over()) {
        step(nullptr);
    }
}

} // namespace Torv
