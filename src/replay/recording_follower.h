// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Following a recording: what each frame of each game takes from it, where each game
// starts, and whether the game played still follows it. The replay tool's playback and
// the viewer's model both follow a recording through this one class, so both check the
// same things and say the same when a game parts from its recording.
#include "game/game.h"
#include "recording/recording.h"
#include "world/random.h"

#include <stdexcept>
#include <string>

namespace Torv {

// The replay and its recording went apart at frame `frame` of game `game`: the
// recording was made by another version of the game, or edited.
class ReplayMismatch : public std::runtime_error {
public:
    ReplayMismatch(int game, int frame, const std::string& what) : std::runtime_error(what), game(game), frame(frame) {}
    int game;
    int frame;
};

// The one line a program says when the recording `name` (quoted already) parts.
std::string partingLine(const std::string& name, const ReplayMismatch& mismatch);

class RecordingFollower {
public:
    // The recording must outlive the follower.
    explicit RecordingFollower(const Recording& recording);

    const Recording& recording() const { return recording_; }
    int games() const { return static_cast<int>(recording_.games.size()); }
    // The frames the recording holds of game `number` (from 1).
    int lastFrame(int number) const;
    // Frame `frame` (from 1) of game `number`.
    const RecordedFrame& frame(int number, int frame) const;

    // Whether game `number` can be set up without playing the games before it: the
    // recording says where the run stood as it began (format 2).
    bool startsAlone(int number) const;
    // Before game `number` is set up: puts the run where the recording says it stood.
    // Where it does not say (format 1), the run must stand where the game before left it,
    // and the first game where every run starts.
    void prepareGame(int number, Random& random) const;

    // After `game`, game `number` of the run, has run its frame `game.frames` (0 just
    // set up): throws ReplayMismatch where its state is not the one the recording
    // checks there, or where it ends and the recording goes on, or the other way round,
    // or where its last frame does not end it as the recording's end line says.
    void check(const Game& game, int number) const;

private:
    [[noreturn]] void parted(int number, int frame, const std::string& what) const;

    const Recording& recording_;
};

} // namespace Torv
