// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that a running program is still writing, told apart by an advisory lock that
// the writer holds for as long as it has the file open: the recording writer marks its
// file so, and the clean-up of kept runs and the viewer's choice of a run ask before
// they delete or take one. The lock goes with the writer's process, a crash included.
#include <string>

namespace Torv {

// Marks the file open on `fd` as being written, until `fd` is closed. False when
// another process marks it already, or the file system keeps no such locks.
bool markLive(int fd);

// Whether a running program marks the regular file at `path` as being written. False
// for anything else at that name (nothing, a link, a folder, a device): none of them
// is opened to ask.
bool isLive(const std::string& path);

// Deletes the regular file at `path` unless a running program marks it as being
// written; never a link, a folder or a device by that name, nor a file that took the
// name while this looked. Returns whether it deleted it.
bool removeUnlessLive(const std::string& path);

} // namespace Torv
