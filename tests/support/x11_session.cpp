// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x11_session.h"

#include "support/x_command.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Torv::Test {

// Drives one X display for the tests: windows are found by title in the window tree, pixels are
// read back from the root window, and keys go out through the xdotool program. The constructor
// throws when no display opens, so the other methods can rely on display_ being set. Where a
// window may vanish between two requests, a handler that ignores errors is put in for that span
// and the previous one restored afterwards. Xlib can report errors late, so XSync collects them
// before the handler changes back.
X11Session::X11Session() {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("tests need an X display (run them under xvfb-run)");
}

X11Session::~X11Session() {
    if (display_)
        XCloseDisplay(display_);
}

X11Session& sharedSession() {
    // Opened by the first call and closed at program exit. If the constructor throws, the next
    // call tries again.
    static X11Session shared;
    return shared;
}

namespace {

std::string windowTitle(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    // XFetchName allocates the name, so it is copied and then released; a window without a title
    // gives an empty string.
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Searches depth first, since a window manager may put the game's window inside a frame of its
// own. A child that does not match is searched in turn; `besides` is passed over itself, but the
// windows inside it are not.
std::optional<Window> findTitled(Display* display, Window parent, const std::string& title, Window besides) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (children[i] != besides && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && windowTitle(display, children[i]) == title)
            found = children[i];
        else
            found = findTitled(display, children[i], title, besides);
    }
    if (children)
        XFree(children);
    return found;
}

// Xlib's default handler ends the process on a protocol error; with this one the failed call
// returns and its status can be checked.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

std::optional<Window> X11Session::waitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                                                Window besides) {
    std::optional<Window> found;
    waitUntil(
        [&] {
            // A window may vanish while the tree is walked (a game that just ended).
            XSync(display_, False);
            // The handler is global to the process. The XSync before it leaves errors of earlier
            // requests to the old handler; the one after the walk brings in the walk's own errors
            // while they are still ignored.
            auto previous = XSetErrorHandler(ignoreErrors);
            found = findTitled(display_, DefaultRootWindow(display_), title, besides);
            XSync(display_, False);
            XSetErrorHandler(previous);
            return found.has_value();
        },
        timeout);
    return found;
}

bool X11Session::windowExists(Window window) {
    auto previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0;
    XSync(display_, False);
    XSetErrorHandler(previous);
    return exists;
}

namespace {

sf::Image toImage(XImage* ximage, unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(ximage, static_cast<int>(x), static_cast<int>(y));
            // Expects red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xff8000 becomes
            // (255, 128, 0), opaque.
            image.setPixel(x, y, sf::Color((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
        }
    return image;
}

} // namespace

sf::Image X11Session::grabWindow(Window window) {
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    // A window that has gone is reported as an exception, not an X error that ends the test.
    auto previous = XSetErrorHandler(ignoreErrors);
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // own corner is translated to root coordinates.
    const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0 &&
                        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (!exists)
        throw std::runtime_error("the window has gone");
    // Read from the root window: what the player sees, whatever the game buffered.
    // Only the part of the window that lies on the screen can be read.
    const int screen = DefaultScreen(display_);
    // Cut at the right and bottom edges only: a window 640 wide at x = 1000 on a screen 1280 wide
    // gives 280 columns. One that starts left of or above the screen is refused below. Signed
    // arithmetic lets a window wholly past an edge show up as a size of zero or less.
    const int width = std::min(attributes.width, DisplayWidth(display_, screen) - x);
    const int height = std::min(attributes.height, DisplayHeight(display_, screen) - y);
    if (x < 0 || y < 0 || width <= 0 || height <= 0)
        throw std::runtime_error("the window is not on the screen");
    XImage* ximage = XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
    if (!ximage)
        throw std::runtime_error("cannot read the screen");
    sf::Image image = toImage(ximage, width, height);
    XDestroyImage(ximage);
    return image;
}

sf::Image X11Session::grabScreen() {
    const int screen = DefaultScreen(display_);
    const unsigned width = DisplayWidth(display_, screen), height = DisplayHeight(display_, screen);
    XImage* ximage = XGetImage(display_, DefaultRootWindow(display_), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!ximage)
        throw std::runtime_error("cannot read the screen");
    sf::Image image = toImage(ximage, width, height);
    XDestroyImage(ximage);
    return image;
}

void X11Session::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window. That program
    // decides what to do, so the window may still exist when this returns.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void X11Session::resize(Window window, unsigned width, unsigned height) {
    // From the screen's top left corner: the game opens its window in the middle of the
    // screen, where a larger size would run off the screen and be grabbed only in part.
    XMoveResizeWindow(display_, window, 0, 0, width, height);
    // Sends the request without waiting for its effect; a grab right afterwards may still show the
    // old size.
    XFlush(display_);
}

namespace {
void xdotool(const std::string& args) {
    const CommandResult result = runXCommand("xdotool " + args);
    if (result.status != 0)
        throw std::runtime_error("xdotool failed: xdotool " + args + ": " + result.output);
}
} // namespace

void keyDown(const std::string& key) {
    xdotool("keydown " + key);
}
void keyUp(const std::string& key) {
    xdotool("keyup " + key);
}
void tapKey(const std::string& key) {
    keyDown(key);
    // About five frames at 60 a second, so a program that samples the keys once a frame sees this
    // one down.
    sleepFor(std::chrono::milliseconds(80));
    keyUp(key);
}

// A number counts as free when neither its socket nor its lock file exists. Nothing is reserved:
// until a server starts on it, another caller can get the same number.
int freeDisplayNumber(int from) {
    for (int n = from; n < from + 100; ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
    }
    return -1;
}

} // namespace Torv::Test
