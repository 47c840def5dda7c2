// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup_probe.h"

#include "bench/statistics.h"
#include "bench/x_window_search.h"

#include <chrono>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Torv::Bench {

std::string programBeside(const char* name) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink adds no terminating zero, so the path is built from the returned length; on failure
    // the bare name is returned.
    if (length <= 0)
        return name;
    std::string path(self, static_cast<std::size_t>(length));
    // /opt/bin/ostravel-bench with the name ostravel gives /opt/bin/ostravel.
    return path.substr(0, path.rfind('/') + 1) + name;
}

double startupMillis(const std::string& program) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1.0;
    // Xlib's default handler ends the process on a protocol error, such as a query about a window
    // that has since closed.
    XSetErrorHandler(ignoreXError);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // _exit leaves the stdio buffers copied from the parent unflushed, so pending output is
        // not printed twice.
        _exit(127);
    }
    double millis = -1.0;
    Window window = 0;
    while (millisSince(start, Clock::now()) < 30000.0) {
        if (!window)
            window = findNamedWindow(display, DefaultRootWindow(display), "Ostravel");
        if (window && showsPicture(display, window)) {
            millis = millisSince(start, Clock::now());
            break;
        }
        int status = 0;
        // An exit before the picture showed, a failed exec included, is reaped here, and the
        // signals below are skipped.
        if (waitpid(child, &status, WNOHANG) == child) {
            XCloseDisplay(display);
            return -1.0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The game closes its window and removes its music file on SIGTERM.
    kill(child, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 5000 && waitpid(child, &status, WNOHANG) != child; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Signal 0 only probes: it fails once the loop above has reaped the child and succeeds while
    // the child is unreaped after five seconds.
    if (kill(child, 0) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    XCloseDisplay(display);
    return millis;
}

} // namespace Torv::Bench
