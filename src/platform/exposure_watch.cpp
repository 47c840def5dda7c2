// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/exposure_watch.h"

#include <X11/Xlib.h>

namespace Torv {

ExposureWatch::ExposureWatch(unsigned long handle) : handle_(handle) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    // Each connection selects its own events on a window: the library's own are left as
    // they are.
    XSelectInput(display, handle, ExposureMask | StructureNotifyMask);
    XFlush(display);
    display_ = display;
}

ExposureWatch::~ExposureWatch() {
    if (display_) {
        XCloseDisplay(static_cast<Display*>(display_));
    }
}

bool ExposureWatch::exposed() {
    if (!display_) {
        return false;
    }
    Display* display = static_cast<Display*>(display_);
    bool shown = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        shown = shown || event.type == Expose || event.type == MapNotify;
    }
    return shown;
}

} // namespace Torv
