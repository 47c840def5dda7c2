// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded run played back one game at a time, where any frame of the game in hand
// can be reached on demand: the viewer's model, without its window. Frames run from
// the recording through the game's own frame routine, drawn or not; snapshots kept as
// they run make going back cheap. The recording is followed as the replay tool follows
// it (RecordingFollower): a game that parts from it stops the run with ReplayMismatch,
// at the frame where it parts.
#include "game/action_flags.h"
#include "game/game.h"
#include "game/game_snapshots.h"
#include "recording/recording.h"
#include "replay/recording_follower.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <memory>

namespace Torv {

class WatchedRun {
public:
    // A snapshot every 2 s of the 60-a-second frames: going back then runs at most 120
    // frames undrawn.
    static constexpr int kSnapshotEvery = 120;

    WatchedRun(const Recording& recording, const GameServices& services, int snapshotEvery = kSnapshotEvery,
               std::size_t snapshotBudget = GameSnapshots::kBudget);

    // Builds game `number` (from 1) at its frame 0, where the recording says the run
    // stood as it began. Where it does not say (startsAlone is false), the run must
    // stand where the games before it left it: start them in order, each played to
    // its end.
    void startGame(int number);
    bool startsAlone(int number) const { return follower_.startsAlone(number); }

    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    int number() const { return number_; }
    int games() const { return follower_.games(); }
    // The frames the recording holds of the game in hand, and of game `number`.
    int lastFrame() const;
    int lastFrameOf(int number) const { return follower_.lastFrame(number); }
    // The actions held in `frame` of the game in hand (none at frame 0).
    ActionFlags actionsOf(int frame) const;
    // The game time of `frame` of the game in hand (0 at frame 0).
    sf::Time timeOf(int frame) const;
    // The frame on screen at game time `time`: the latest one whose time is not past
    // it, and never before frame 1.
    int frameAt(sf::Time time) const;

    // Runs the next recorded frame, drawn onto `target`, or undrawn and silent when
    // null. Throws ReplayMismatch where the game parts from the recording.
    void step(sf::RenderTarget* target);
    // Reaches `frame` (clamped to 1 .. lastFrame()) of the game in hand, back from a
    // snapshot or forward, every frame undrawn but the last.
    void seek(int frame, sf::RenderTarget* target);
    // The first part of a seek, for one run a few frames at a time: when `frame` lies
    // at or before the frame in hand, puts the game back to the latest snapshot before
    // it. Then step() undrawn to the frame before it, and drawn onto it.
    void rewindFor(int frame);
    // `frame` clamped to 1 .. lastFrame(), as seek() takes it.
    int seekable(int frame) const;
    // Plays the game in hand undrawn to its last recorded frame.
    void runToEnd();

    GameSnapshots snapshots;
    // Whether the frames drawn are heard too; the viewer keeps them quiet when it plays
    // fast. Frames run undrawn are never heard.
    bool audible = true;

private:
    RecordingFollower follower_;
    GameServices services_;
    std::unique_ptr<Game> game_;
    int number_ = 0;
};

} // namespace Torv
