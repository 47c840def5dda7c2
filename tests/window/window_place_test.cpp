// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A player's window opens in the middle of the desktop, and never starts off it.
#include "window/game_window.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlace, CentredOnTheDesktopAndNeverOffIt) {
    struct Case {
        sf::Vector2u desktop, size;
        sf::Vector2i place;
    };
    const Case cases[] = {
        {{1920, 1080}, {640, 400}, {640, 340}}, {{1920, 1080}, {960, 600}, {480, 240}},
        {{1280, 1024}, {641, 401}, {319, 311}}, {{1920, 1080}, {1920, 1080}, {0, 0}},
        {{1024, 768}, {1600, 900}, {0, 0}},     {{800, 600}, {640, 700}, {80, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Torv::centredPosition(c.desktop, c.size), c.place)
            << c.size.x << "x" << c.size.y << " on " << c.desktop.x << "x" << c.desktop.y;
    }
}

} // namespace
