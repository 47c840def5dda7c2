// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the viewer's jumps (back or forward 5 s, on to the end of the game, back to
// the start of an earlier game) run a slice at a time between the pictures the window
// shows: a jump may run minutes of undrawn frames (a long game, a recording whose clock
// stands still), and the window
// must still answer, quit at once on Escape, show how far the jump has come, and let
// another key stop it. WatchDriver runs it; its slices are timed by the clock given.
#include "viewer/watched_run.h"

#include <SFML/System/Time.hpp>

#include <functional>
#include <string>
#include <utility>

namespace Torv {

// The time now, from any fixed start: the real clock, or a test's own.
using SliceClock = std::function<sf::Time()>;

class WatchJump {
public:
    enum class Kind {
        ToFrame,   // a frame of the game in hand
        ToGameEnd, // the last frame the game in hand plays
        // Frame 0 of an earlier game: from the latest game before it that the recording
        // says where it began (or the first), each game played to its end in turn.
        ToGameStart,
    };

    // The undrawn frames of a slice stop once this much of the clock has passed, so
    // that with the picture shown after it a slice fits in a frame's time (1/60 s).
    static constexpr sf::Int64 kSliceMicroseconds = 8000;

    // Begins a jump of `run` to `frame` (ToFrame: clamped as WatchedRun::seek takes it;
    // a frame behind is reached from the snapshot before it, restored now), to the end
    // of the game in hand (ToGameEnd), or to game `frame` (ToGameStart, not after the
    // game in hand: the game it runs from is started now).
    WatchJump(WatchedRun& run, Kind kind, int frame = 0);

    // Runs undrawn frames until only the jump's last frame is left (ToFrame: the
    // caller runs it drawn), the game has ended or run out of recorded frames
    // (ToGameEnd) or the game is started (ToGameStart), or until `clock` has moved
    // `slice` past its time at the call. True once the jump is there. Throws
    // ReplayMismatch as WatchedRun::step does.
    bool runSlice(const SliceClock& clock, sf::Time slice = sf::microseconds(kSliceMicroseconds));
    bool done() const;

    // How far the jump has come, from 0 to 1.
    float progress() const;
    // "to 3:05", "to the end of the game", "to game 2": where the jump goes, for the
    // viewer's line.
    std::string where() const;

    const Kind kind;
    // ToFrame: the frame the jump lands on; ToGameStart: the game.
    const int target;

private:
    // The frame the undrawn part of the jump runs to.
    int lastUndrawn() const;

    // ToGameStart: the frames run so far, and the frames to run in all.
    int gameFramesRun() const;
    int gameFramesToRun() const;

    WatchedRun& run_;
    int from_ = 0;     // the frame the game stood at once the jump began
    int fromGame_ = 0; // ToGameStart: the game it runs from
};

// Where Page Up goes from the frame on screen, as media players do: in the first
// seconds of a game, to the start of the game before (ToGameStart); later, or in the
// first game, to the start of this one (ToFrame 1).
std::pair<WatchJump::Kind, int> previousGameJump(const WatchedRun& run);
// Page Up within this long of a game's start goes to the game before.
constexpr sf::Int64 kRestartMicroseconds = 3000000;

} // namespace Torv
