// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that a running program is still writing, told apart by an advisory lock that
// the writer holds for as long as it has the file open: the recording writer marks its
// file so, and the clean-up of kept runs and the viewer's choice of a run ask before
// they delete or take one. The lock goes with the writer's process, a crash included.
// A checker asks for a shared lock, which a descriptor open only for reading may take
// on every file system (NFS too); only a refusal means a writer holds the file.
#include <cstdint>
#include <limits>
#include <string>

namespace Torv {

enum class LiveMark {
    Held,          // the file is marked as being written
    HeldElsewhere, // another program holds a lock on it, and kept it a second
    NoLocks,       // the file system keeps no locks: nothing can mark the file
};

// Marks the file open for writing on `fd` as being written, until `fd` is closed.
// A checker looking at that moment holds its shared lock for an instant: the mark
// waits for it, a second at most.
LiveMark markLive(int fd);

enum class LiveState {
    Free,    // no program marks it
    Live,    // a running program marks it as being written
    Unknown, // the file system keeps no locks: whether it is written cannot be told
};

// What the lock of the regular file at `path` says. Free for anything else at that
// name (nothing, a link, a folder, a device): none of them is opened to ask.
LiveState liveState(const std::string& path);
// Whether a running program marks the regular file at `path` as being written.
bool isLive(const std::string& path);

// Deletes the regular file at `path` unless a running program marks it as being
// written; never a link, a folder or a device by that name, nor a file that took the
// name while this looked. Where the file system keeps no locks, a file last written at
// or after `spareUnlockedSince` (nanoseconds since the epoch) stays too: it may be
// another game's. Returns whether it deleted it.
bool removeUnlessLive(const std::string& path,
                      std::int64_t spareUnlockedSince = std::numeric_limits<std::int64_t>::min());

// The lock call, flock(2) but for a test that plays a file system (one without locks,
// or one that takes an exclusive lock only on a descriptor open for writing, as NFS).
using LockCall = int (*)(int fd, int operation);
void setLockCall(LockCall call);

} // namespace Torv
