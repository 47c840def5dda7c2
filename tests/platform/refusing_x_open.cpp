// A stand-in for a busy X server, for tests: preloaded into a program (LD_PRELOAD), it
// sits between the program's own retrying XOpenDisplay and Xlib's, and refuses the
// first OSTRAVEL_TEST_X_REFUSALS attempts of every opening, the way a busy server does
// (null, errno EAGAIN). Each attempt is written as one line to the file named by
// OSTRAVEL_TEST_X_OPEN_LOG: "refused", "opened" or "failed" (Xlib's own open failed).
#include <X11/Xlib.h>

#include <cerrno>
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

} // namespace

extern "C" Display* XOpenDisplay(const char* name) {
    using OpenDisplay = Display* (*)(const char*);
    static const OpenDisplay xlib = reinterpret_cast<OpenDisplay>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    const char* refusals = std::getenv("OSTRAVEL_TEST_X_REFUSALS");
    const long toRefuse = refusals ? std::atol(refusals) : 0;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gRefusedInARow < toRefuse) {
            ++gRefusedInARow;
            logAttempt("refused");
            errno = EAGAIN;
            return nullptr;
        }
        gRefusedInARow = 0;
    }
    Display* display = xlib ? xlib(name) : nullptr;
    const int error = errno;
    logAttempt(display ? "opened" : "failed");
    errno = error;
    return display;
}
