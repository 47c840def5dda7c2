// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline of a recording: its games, how each ended and how long it lasted, read
// without keeping a frame. The list of kept runs reads every run so, many long ones
// quickly; it takes the same hostile-file bounds as the whole reader (recording.h) but
// looks closely only at the header, the game lines and the end lines.
#include "recording/recording.h"

#include <optional>
#include <string>
#include <vector>

namespace Torv {

struct GameOutline {
    int frames = 0;
    // The game time of its last frame.
    sf::Time lastTime;
    // None for a game of a recording without end lines, or cut off.
    std::optional<RecordedEnd> end;
};

struct RecordingOutline {
    int format = kRecordingVersion;
    std::string version;
    // Only the games that were played (playedGames).
    std::vector<GameOutline> games;
};

// Throws RecordingError for a file that is no recording (its first line, a game or an
// end line malformed, a line past the bounds) and std::runtime_error when the system
// cannot read it.
RecordingOutline readRecordingOutline(int fd);
RecordingOutline parseRecordingOutline(const std::string& text);

} // namespace Torv
