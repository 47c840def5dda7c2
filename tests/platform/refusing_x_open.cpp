// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a busy X server, for tests: preloaded into a program (LD_PRELOAD), it
// sits between the program's own retrying XOpenDisplay and Xlib's, and refuses the
// first OSTRAVEL_TEST_X_REFUSALS attempts of every opening, the way a busy server does
// (null, errno EAGAIN). Each attempt is written as one line to the file named by
// OSTRAVEL_TEST_X_OPEN_LOG: "refused", "opened" or "failed" (Xlib's own open failed).
// For helper programs that give up at the first refusal and are run again, a budget
// shared by every process instead: OSTRAVEL_TEST_X_REFUSALS_IN_ALL refuses attempts
// while the log holds fewer "refused" lines than that.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex gMutex;
long gRefusedInARow = 0;

void logAttempt(const char* what) {
    const char* path = std::getenv("OSTRAVEL_TEST_X_OPEN_LOG");
    if (!path || !*path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[32];
    std::strncpy(line, what, sizeof line - 2);
    line[sizeof line - 2] = '\0';
    std::strcat(line, "\n");
    const ssize_t written = write(fd, line, std::strlen(line));
    (void)written;
    close(fd);
}

long refusedInLog() {
    const char* path = std::getenv("OSTRAVEL_TEST_X_OPEN_LOG");
    if (!path || !*path)
        return 0;
    long refused = 0;
    if (FILE* log = std::fopen(path, "r")) {
        char line[32];
        while (std::fgets(line, sizeof line, log))
            refused += std::strcmp(line, "refused\n") == 0 ? 1 : 0;
        std::fclose(log);
    }
    return refused;
}

// Whether this attempt is to be refused; counts it.
bool refuseNow() {
    if (const char* inAll = std::getenv("OSTRAVEL_TEST_X_REFUSALS_IN_ALL"))
        return refusedInLog() < std::atol(inAll);
    const char* refusals = std::getenv("OSTRAVEL_TEST_X_REFUSALS");
    const long toRefuse = refusals ? std::atol(refusals) : 0;
    if (gRefusedInARow < toRefuse) {
        ++gRefusedInARow;
        return true;
    }
    gRefusedInARow = 0;
    return false;
}

} // namespace

extern "C" Display* XOpenDisplay(const char* name) {
    using OpenDisplay = Display* (*)(const char*);
    static const OpenDisplay xlib = reinterpret_cast<OpenDisplay>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (refuseNow()) {
            logAttempt("refused");
            errno = EAGAIN;
            return nullptr;
        }
    }
    Display* display = xlib ? xlib(name) : nullptr;
    const int error = errno;
    logAttempt(display ? "opened" : "failed");
    errno = error;
    return display;
}
