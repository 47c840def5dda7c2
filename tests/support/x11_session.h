// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test's X display, as a player and a window manager act on it: find the game's
// window, look at the screen, ask the window to close, resize it, and press keys.
#include "support/images.h"
#include "support/processes.h"

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <optional>
#include <string>

// Xlib stays out of this header: its macros clash with GoogleTest.
struct _XDisplay;

namespace Torv::Test {

using Window = unsigned long; // an X window id

// A connection to the test's X display.
class X11Session {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    _XDisplay* display() const { return display_; }
    // The first mapped top-level window whose title is `title` (and that is not
    // `besides`, another game's), waiting up to `timeout`.
    std::optional<Window> waitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                                        Window besides = 0);
    bool windowExists(Window window);
    // The window's client area as it shows on screen.
    sf::Image grabWindow(Window window);
    sf::Image grabScreen();
    // What a window manager sends when the player clicks the close button.
    void requestClose(Window window);
    // Gives the window that size, moved to the screen's top left corner.
    void resize(Window window, unsigned width, unsigned height);

private:
    _XDisplay* display_ = nullptr;
};

// One connection for the whole test program: the test X server turns away connections
// that come many a second.
X11Session& sharedSession();

// Sends keys with xdotool the way a player presses them (xdotool key names).
void keyDown(const std::string& key);
void keyUp(const std::string& key);
void tapKey(const std::string& key);

// For a test that starts an X server of its own: the first display number from `from`
// (of the next hundred) that no server uses yet, or -1. Tests that may run at once
// start from numbers far apart.
int freeDisplayNumber(int from);

} // namespace Torv::Test
