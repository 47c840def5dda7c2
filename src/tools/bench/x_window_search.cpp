// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/x_window_search.h"

#include <X11/Xutil.h>

#include <cstring>

namespace Torv::Bench {

// Searches the tree of X windows for a title and tests whether a window shows any pixel that is
// not black. findNamedWindow returns a window or 0, and showsPicture can then be asked about the
// one found. Xlib's default handler ends the program on an error, so ignoreXError is there to be
// set with XSetErrorHandler beforehand.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

Window findNamedWindow(Display* display, Window parent, const char* name) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
        if (!found)
            found = findNamedWindow(display, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

bool showsPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    // XGetImage fails with an X error on a window that is not viewable, so the map state is tested
    // first.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool lit = false;
    for (int y = 0; y < attributes.height && !lit; y += 4) {
        // One pixel in 16 is looked at: 80 x 50 = 4000 for a 320x200 window. The mask keeps bits
        // above the low 24 from counting as light.
        for (int x = 0; x < attributes.width && !lit; x += 4)
            lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
    }
    XDestroyImage(image);
    return lit;
}

} // namespace Torv::Bench
