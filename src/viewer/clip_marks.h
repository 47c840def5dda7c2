// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's marks for a clip: `[` marks its first frame, `]` its last, both within
// one game. Which part of the run E makes a clip of follows from them: the marked
// frames, from the game's start or to its end where only one is set, or without marks
// the whole game on screen. What the corner line says of them.
#include <optional>
#include <string>

#include <SFML/System/Time.hpp>

namespace Torv {

struct ClipMark {
    int game = 1;
    int frame = 1;
    bool operator==(const ClipMark& other) const { return game == other.game && frame == other.frame; }
};

// A part of one game: its frames `first` to `last`; none: from its start, to its end
// (and its end card).
struct ClipSpan {
    int game = 1;
    std::optional<int> first;
    std::optional<int> last;
};

class ClipMarks {
public:
    // A mark in another game than the other one's drops that one. A start marked after
    // the end, or an end before the start, changes places with the other mark: the
    // earlier frame starts the clip. A mark on the other's frame replaces it.
    void markStart(int game, int frame);
    void markEnd(int game, int frame);

    const std::optional<ClipMark>& start() const { return start_; }
    const std::optional<ClipMark>& end() const { return end_; }
    // What E makes a clip of, with game `shown` on screen.
    ClipSpan span(int shown) const;

private:
    // Sets `mark` (one of the two) to game `game`'s `frame`; `other` is the other one.
    static void place(std::optional<ClipMark>& mark, std::optional<ClipMark>& other, int game, int frame);
    void order();

    std::optional<ClipMark> start_;
    std::optional<ClipMark> end_;
};

// "[1:05 ]1:20" for the corner line, "[1:05 ]1:20 in game 2" when the marks are in
// another game than `shown`; empty without marks. `timeOf` gives a frame's game time.
template <class TimeOf> std::string clipMarksText(const ClipMarks& marks, int shown, TimeOf timeOf);

std::string clipMarkClock(sf::Time time);

template <class TimeOf> std::string clipMarksText(const ClipMarks& marks, int shown, TimeOf timeOf) {
    std::string text;
    int game = shown;
    if (marks.start()) {
        text += "[" + clipMarkClock(timeOf(marks.start()->game, marks.start()->frame));
        game = marks.start()->game;
    }
    if (marks.end()) {
        text +=
            std::string(text.empty() ? "" : " ") + "]" + clipMarkClock(timeOf(marks.end()->game, marks.end()->frame));
        game = marks.end()->game;
    }
    if (!text.empty() && game != shown) {
        text += " in game " + std::to_string(game);
    }
    return text;
}

} // namespace Torv
