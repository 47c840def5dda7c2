// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The actions a planned run held, frame by frame, written as a replay script
// (replay_script.h): runs of the same actions become one `hold N ...` or `wait N` line.
// The win planner writes its plan with it.
#include "game/action_flags.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torv {

class HeldActionsScript {
public:
    // One frame (of a game or of its end card) with these actions held.
    void add(ActionFlags flags);
    // A comment line, placed after the frames added so far.
    void comment(const std::string& text);
    // The script: the comments and the frames in their order, ending with a newline.
    std::string text() const;
    std::int64_t frames() const { return frames_; }

private:
    struct Line {
        ActionFlags flags = 0;
        std::int64_t frames = 0; // 0 for a comment
        std::string comment;
    };
    std::vector<Line> lines_;
    std::int64_t frames_ = 0;
};

} // namespace Torv
