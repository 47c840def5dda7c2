// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the X display, retried: every executable of the project carries this file.
//
// Why: on a busy machine the X server now and then refuses a new connection although it
// runs and takes the next one a few milliseconds later (XOpenDisplay returns null with
// "Resource temporarily unavailable" or "Connection reset by peer"). SFML aborts the
// whole process when its first connection fails, so one refusal would end the game, a
// tool or a test before it starts.
//
// How: this file defines XOpenDisplay itself. The build adds it to every executable and
// puts the symbol in the executable's dynamic symbol table (cmake/XDisplayRetry.cmake);
// the dynamic linker looks a symbol up in the executable before any library, so every
// call reaches this one: ours (the display check, the error box), SFML's and any other
// library's. It calls Xlib's own XOpenDisplay, the next definition after this one, and
// on failure tries again every 50 ms for about a second. When no display is named, or
// nobody listens at its address twice in a row, there is no server to wait for and the
// failure is final at once, so a missing display is still reported without delay.
// Nothing is printed: a caller that gets no display says so in its own words.
// A server that resets the connection while Xlib still sends its greeting would end the
// process with SIGPIPE before XOpenDisplay could return: each try blocks that signal in
// the calling thread and takes back a SIGPIPE that try raised, so it fails like any
// other refusal.
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <pthread.h>

namespace {

using OpenDisplay = Display* (*)(const char*);

constexpr int kAttempts = 20;
constexpr long kPauseNanoseconds = 50 * 1000 * 1000;

OpenDisplay xlibOpenDisplay() {
    static const OpenDisplay next = reinterpret_cast<OpenDisplay>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    return next;
}

// The answers of an address where no server listens (a socket nobody accepts on, or none).
bool nobodyListens(int error) {
    return error == ECONNREFUSED || error == ENOENT;
}

// One try of Xlib's open with SIGPIPE held back; a SIGPIPE this try raised is taken
// back, one that was already pending stays for the program.
Display* openOnce(OpenDisplay open, const char* name, int& error) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    errno = 0;
    Display* opened = open(name);
    error = errno;
    if (!alreadyPending) {
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&pipe, nullptr, &now);
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return opened;
}

} // namespace

extern "C" Display* XOpenDisplay(const char* name) {
    const OpenDisplay open = xlibOpenDisplay();
    if (!open)
        return nullptr;
    // Xlib takes a null or empty name to mean $DISPLAY, and fails at once without one.
    const char* display = (name && *name) ? name : std::getenv("DISPLAY");
    const bool named = display && *display;
    int nobodyInARow = 0;
    for (int attempt = 1;; ++attempt) {
        int error = 0;
        if (Display* opened = openOnce(open, name, error))
            return opened;
        nobodyInARow = nobodyListens(error) ? nobodyInARow + 1 : 0;
        if (!named || attempt == kAttempts || nobodyInARow == 2) {
            errno = error;
            return nullptr;
        }
        const timespec pause{0, kPauseNanoseconds};
        nanosleep(&pause, nullptr);
    }
}
