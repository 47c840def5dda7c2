// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the end-to-end tests tell from the game's window alone: whether it shows the
// title card or the death card, and passing the title card as a player does.
#include "support/x11_session.h"

#include <SFML/Graphics/Image.hpp>

#include <chrono>

namespace Torv::Test {

// The title card the game carries, at its own 320x200.
const sf::Image& titleCardImage();

// How far a picture of the window is from the title card (viewDistance), whatever size
// the window has been stretched to.
double distanceFromTitle(const sf::Image& window);

// Whether the window shows the title card; a window that has gone (the game ended)
// shows no title.
bool showsTitle(X11Session& x, Window window);

// A picture of the window brought to the game's 320x200 view pixels, whatever its size.
sf::Image viewPicture(const sf::Image& window);

// How well a 320x200 view picture shows the death card: the best match over the sizes
// the card passes through (see cardShown).
double deathCardShown(const sf::Image& view);

// Waits for the title card, then releases a key until the game is on. Stops as soon as
// `stop` holds (the game ended, or a box took over); false if the title never showed
// or never went.
template <typename Stop> bool passTitle(X11Session& x, Window window, Stop stop) {
    using namespace std::chrono_literals;
    if (!waitUntil([&] { return stop() || showsTitle(x, window); }, 30s))
        return false;
    return waitUntil(
        [&] {
            if (stop())
                return true;
            tapKey("space");
            return waitUntil([&] { return stop() || !showsTitle(x, window); }, 1500ms);
        },
        30s);
}

inline bool passTitle(X11Session& x, Window window) {
    return passTitle(x, window, [] { return false; });
}

} // namespace Torv::Test
