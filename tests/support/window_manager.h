// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window manager on the test's display for as long as the object lives: evilwm, small
// and EWMH-aware, so xdotool's windowactivate works through it as a player's click on
// another window does, and the focus moves as on a desktop.
#include "support/processes.h"
#include "support/x11_session.h"

#include <X11/Xlib.h>

#include <chrono>

namespace Torv::Test {

class WindowManager {
public:
    explicit WindowManager(X11Session& x) : process_("/usr/bin/evilwm", {"-fn", "fixed"}, {}) {
        using namespace std::chrono_literals;
        const Atom check = XInternAtom(x.display(), "_NET_SUPPORTING_WM_CHECK", False);
        running_ = waitUntil(
            [&] {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                const bool set =
                    XGetWindowProperty(x.display(), DefaultRootWindow(x.display()), check, 0, 1, False, AnyPropertyType,
                                       &type, &format, &items, &after, &data) == Success &&
                    items > 0;
                if (data) {
                    XFree(data);
                }
                return set;
            },
            10s);
    }
    bool running() const { return running_; }

private:
    GameProcess process_;
    bool running_ = false;
};

} // namespace Torv::Test
