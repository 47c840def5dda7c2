// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's marks for a clip: which frames of which game E makes a clip of after
// the `[` and `]` pressed, in any order and across games, and how the corner line
// says them.
#include "viewer/clip_marks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace Torv;

// Feeds key presses to ClipMarks in the order given and compares the span it returns, then the
// text made from the marks. The first test starts each case with fresh marks, so only the presses
// within a case matter. The second keeps one set of marks throughout, so each expected text
// depends on the presses before it.
struct Press {
    bool start;
    int game;
    int frame;
};

struct Expected {
    int game;
    // Empty means no mark on that side: the clip runs from the game's start or, for last, to its
    // end.
    std::optional<int> first;
    std::optional<int> last;
};

TEST(ClipMarks, TheMarksGiveThePartOfOneGame) {
    struct Case {
        const char* what;
        std::vector<Press> presses;
        // The game on screen, which decides the span only when there are no marks.
        int shown;
        Expected span;
    };
    // Marks that cross are swapped, but marks on the same frame are not: [ and ] both at 100 leave
    // only the end, not a clip of one frame.
    const std::vector<Case> cases = {
        {"no marks: the game on screen, whole", {}, 3, {3, std::nullopt, std::nullopt}},
        {"[ then ]", {{true, 2, 100}, {false, 2, 400}}, 2, {2, 100, 400}},
        {"] then [ before it", {{false, 2, 400}, {true, 2, 100}}, 2, {2, 100, 400}},
        {"[ alone: to the game's end", {{true, 1, 50}}, 1, {1, 50, std::nullopt}},
        {"] alone: from the game's start", {{false, 1, 50}}, 1, {1, std::nullopt, 50}},
        {"] before the [: the earlier starts", {{true, 2, 400}, {false, 2, 100}}, 2, {2, 100, 400}},
        {"[ after the ]: the later ends", {{false, 2, 100}, {true, 2, 400}}, 2, {2, 100, 400}},
        {"a mark again moves it", {{true, 2, 100}, {false, 2, 400}, {true, 2, 200}}, 2, {2, 200, 400}},
        {"] on the [ replaces it", {{true, 2, 100}, {false, 2, 100}}, 2, {2, std::nullopt, 100}},
        {"a mark in another game drops the other", {{true, 1, 100}, {false, 2, 400}}, 1, {2, std::nullopt, 400}},
        {"marks in a game not on screen still count", {{true, 1, 10}, {false, 1, 20}}, 3, {1, 10, 20}},
        {"a mark before frame 1 falls on it", {{true, 1, 0}}, 1, {1, 1, std::nullopt}},
    };
    for (const Case& c : cases) {
        ClipMarks marks;
        for (const Press& press : c.presses) {
            if (press.start) {
                marks.markStart(press.game, press.frame);
            } else {
                marks.markEnd(press.game, press.frame);
            }
        }
        const ClipSpan span = marks.span(c.shown);
        EXPECT_EQ(span.game, c.span.game) << c.what;
        EXPECT_EQ(span.first, c.span.first) << c.what;
        EXPECT_EQ(span.last, c.span.last) << c.what;
    }
}

TEST(ClipMarks, TheCornerLineSaysTheMarksAndTheirGameWhenAnother) {
    // A frame's time: 60 a second, game 2 a minute on.
    const auto timeOf = [](int game, int frame) {
        // Frame 3900 of game 1 falls at 65 s, shown as 1:05; frame 30 of game 2 falls at 60.5 s,
        // shown as 1:00.
        return sf::seconds(static_cast<float>(frame) / 60.f + (game - 1) * 60.f);
    };
    ClipMarks marks;
    EXPECT_EQ(clipMarksText(marks, 1, timeOf), "");
    marks.markStart(1, 65 * 60);
    EXPECT_EQ(clipMarksText(marks, 1, timeOf), "[1:05");
    marks.markEnd(1, 80 * 60);
    EXPECT_EQ(clipMarksText(marks, 1, timeOf), "[1:05 ]1:20");
    EXPECT_EQ(clipMarksText(marks, 2, timeOf), "[1:05 ]1:20 in game 1");
    // This drops both marks of game 1, and the text names no game because game 2 is the one on
    // screen.
    marks.markEnd(2, 30);
    EXPECT_EQ(clipMarksText(marks, 2, timeOf), "]1:00");
}

} // namespace
