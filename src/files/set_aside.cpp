// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/set_aside.h"

#include "platform/quoted_text.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Torv {

namespace {

// Free names tried before giving up: more than a player ever leaves there.
constexpr int kMostNames = 1000;

// rename() that fails with EEXIST rather than replace what has the new name. Where
// the file system cannot promise that, a file is linked under its new name (which
// never replaces either) and its old name removed.
int renameWithoutReplacing(const std::string& from, const std::string& to, bool isFolder) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    if (isFolder) {
        errno = EINVAL;
        return -1;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return -1;
    }
    return ::unlink(from.c_str());
}

} // namespace

std::string setAside(const std::string& path, const std::string& suffix) {
    const auto fail = [&](const std::string& reason) {
        throw std::runtime_error("cannot move " + quotedText(path, kPathQuoteLength) + " aside: " + reason);
    };
    struct stat there {};
    if (::lstat(path.c_str(), &there) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        fail(std::strerror(errno));
    }
    if (S_ISLNK(there.st_mode)) {
        fail("it is a link, and the game moves none");
    }
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string name = path + "." + suffix + (n == 1 ? "" : "-" + std::to_string(n));
        if (renameWithoutReplacing(path, name, S_ISDIR(there.st_mode)) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            fail(std::strerror(errno));
        }
    }
    fail("every name beside it is taken");
    return {};
}

} // namespace Torv
