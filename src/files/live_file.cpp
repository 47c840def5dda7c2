// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/live_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace Torv {

namespace {

LockCall lockCall = ::flock;

// How long a writer waits for a checker's look to end, in tries a millisecond apart.
constexpr int kMarkTries = 1000;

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

// Takes the lock (LOCK_EX or LOCK_SH) without waiting.
Lock takeLock(int fd, int kind) {
    for (;;) {
        if (lockCall(fd, kind | LOCK_NB) == 0) {
            return Lock::Taken;
        }
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return Lock::HeldElsewhere;
        }
        if (error != EINTR) {
            // ENOLCK, EOPNOTSUPP and the like: a file system without locks, where no
            // writer could mark its file either.
            return Lock::Unsupported;
        }
    }
}

// A checker's shared lock: what it says of the file.
LiveState lookAt(int fd) {
    switch (takeLock(fd, LOCK_SH)) {
    case Lock::Taken:
        return LiveState::Free;
    case Lock::HeldElsewhere:
        return LiveState::Live;
    case Lock::Unsupported:
        break;
    }
    return LiveState::Unknown;
}

std::int64_t modifiedNanoseconds(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

} // namespace

LiveMark markLive(int fd) {
    for (int tries = 1;; ++tries) {
        switch (takeLock(fd, LOCK_EX)) {
        case Lock::Taken:
            return LiveMark::Held;
        case Lock::Unsupported:
            return LiveMark::NoLocks;
        case Lock::HeldElsewhere:
            break;
        }
        if (tries == kMarkTries) {
            return LiveMark::HeldElsewhere;
        }
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

LiveState liveState(const std::string& path) {
    struct stat named {};
    const int fd = openRegular(path, named);
    if (fd < 0) {
        return LiveState::Free;
    }
    const LiveState state = lookAt(fd);
    ::close(fd);
    return state;
}

bool isLive(const std::string& path) {
    return liveState(path) == LiveState::Live;
}

bool removeUnlessLive(const std::string& path, std::int64_t spareUnlockedSince) {
    struct stat named {};
    const int fd = openRegular(path, named);
    if (fd < 0) {
        return false;
    }
    // The shared lock is held until the name is gone; and the name must still be this
    // file's.
    const LiveState state = lookAt(fd);
    struct stat opened {};
    const bool spared =
        state == LiveState::Live || (state == LiveState::Unknown &&
                                     (::fstat(fd, &opened) != 0 || modifiedNanoseconds(opened) >= spareUnlockedSince));
    bool removed = false;
    struct stat again {};
    if (!spared && ::lstat(path.c_str(), &again) == 0 && sameFile(again, named)) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

void setLockCall(LockCall call) {
    lockCall = call != nullptr ? call : ::flock;
}

} // namespace Torv
