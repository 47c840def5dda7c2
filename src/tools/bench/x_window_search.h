// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the game's window from outside, through X: by its title, and whether it
// shows a picture yet.
#include <X11/Xlib.h>

namespace Torv::Bench {

// An X error handler that ignores the error (a window may vanish while searched).
int ignoreXError(Display*, XErrorEvent*);

// The first window below `parent` titled `name`, depth first; 0 when none is.
Window findNamedWindow(Display* display, Window parent, const char* name);

// Whether the window is on screen and shows anything but black: the title card.
bool showsPicture(Display* display, Window window);

} // namespace Torv::Bench
