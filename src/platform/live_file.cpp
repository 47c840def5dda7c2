// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/live_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Torv {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the regular file at `path` for the lock alone, or -1: a name that is no
// regular file is never opened, and one that changed meanwhile is let go.
int openRegular(const std::string& path, struct stat& named) {
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !sameFile(opened, named))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Lock { Taken, HeldElsewhere, Unsupported };

// Takes the lock that a writer holds, without waiting.
Lock takeLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return Lock::Taken;
        }
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return Lock::HeldElsewhere;
        }
        if (error != EINTR) {
            // A file system without locks: no writer could mark its file either.
            return Lock::Unsupported;
        }
    }
}

bool lockFree(int fd) {
    return takeLock(fd) != Lock::HeldElsewhere;
}

} // namespace

bool markLive(int fd) {
    return takeLock(fd) == Lock::Taken;
}

bool isLive(const std::string& path) {
    struct stat named {};
    const int fd = openRegular(path, named);
    if (fd < 0) {
        return false;
    }
    const bool live = !lockFree(fd);
    ::close(fd);
    return live;
}

bool removeUnlessLive(const std::string& path) {
    struct stat named {};
    const int fd = openRegular(path, named);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    // Held until the name is gone, so no writer takes the file up in between; and the
    // name must still be this file's.
    struct stat again {};
    if (lockFree(fd) && ::lstat(path.c_str(), &again) == 0 && sameFile(again, named)) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

} // namespace Torv
