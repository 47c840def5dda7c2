// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/error_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace Torv {

namespace {

// Opens an X connection of its own, centres a fixed-size window on the screen and blocks in an
// event loop until the user dismisses it. Painting happens only in answer to Expose events, and
// the drawing and the click test take the button's place from the same constants. Whatever ends
// the loop, the X resources are released before the connection closes.
constexpr int kWidth = 320;
constexpr int kHeight = 110;
constexpr int kButtonW = 80;
constexpr int kButtonH = 26;

// Centred near the bottom edge: x is (320 - 80) / 2 = 120 and y is 110 - 26 - 14 = 70. The right
// and bottom edges are exclusive, so clicks count from 120 to 199 across and 70 to 95 down.
struct Button {
    int x = (kWidth - kButtonW) / 2;
    int y = kHeight - kButtonH - 14;
    bool contains(int px, int py) const { return px >= x && px < x + kButtonW && py >= y && py < y + kButtonH; }
};

void paint(Display* display, Window window, GC gc, XFontStruct* font, const std::string& text) {
    const Button button;
    XClearWindow(display, window);
    // Without the font, a character is taken as 6 pixels wide.
    const int textWidth =
        font ? XTextWidth(font, text.c_str(), static_cast<int>(text.size())) : static_cast<int>(text.size()) * 6;
    // Text over 300 pixels wide starts at the 10 pixel margin and is not wrapped.
    XDrawString(display, window, gc, std::max(10, (kWidth - textWidth) / 2), 36, text.c_str(),
                static_cast<int>(text.size()));
    XDrawRectangle(display, window, gc, button.x, button.y, kButtonW, kButtonH);
    const int okWidth = font ? XTextWidth(font, "OK", 2) : 12;
    XDrawString(display, window, gc, button.x + (kButtonW - okWidth) / 2, button.y + 17, "OK", 2);
    XFlush(display);
}

} // namespace

// A small dialog of our own drawn with plain Xlib: it needs no asset of the game,
// since it reports exactly the case where an asset could not be used.
void showErrorBox(const std::string& text, const std::string& caption) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const int screen = DefaultScreen(display);
    const int x = std::max(0, (DisplayWidth(display, screen) - kWidth) / 2);
    const int y = std::max(0, (DisplayHeight(display, screen) - kHeight) / 2);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, kWidth, kHeight, 1,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, caption.c_str());
    XClassHint* hint = XAllocClassHint();
    if (hint) {
        hint->res_name = const_cast<char*>("ostravel-error");
        hint->res_class = const_cast<char*>("Ostravel");
        XSetClassHint(display, window, hint);
        XFree(hint);
    }
    // Asks the window manager to send a message on closing, which the loop can answer, instead of
    // cutting the connection.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);

    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font)
        XSetFont(display, gc, font->fid);

    XMapRaised(display, window);
    const Button button;
    bool done = false;
    while (!done) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case Expose:
            // The count tells how many Expose events still follow; painting waits for the last.
            if (event.xexpose.count == 0)
                paint(display, window, gc, font, text);
            break;
        case MapNotify:
            // X refuses focus to a window that is not viewable, so this waits until it is mapped.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            break;
        case ButtonPress:
            done = button.contains(event.xbutton.x, event.xbutton.y);
            break;
        case KeyPress: {
            // Index 0 is the key without modifiers, so Shift makes no difference.
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            done = key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
            break;
        }
        case ClientMessage:
            done = static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow;
            break;
        case DestroyNotify:
            done = true;
            break;
        default:
            break;
        }
    }
    if (font)
        XFreeFont(display, font);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

} // namespace Torv
