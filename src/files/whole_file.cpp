// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/whole_file.h"

#include "files/make_folders.h"
#include "files/new_file.h"
#include "platform/quoted_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace Torv {

namespace {

namespace fs = std::filesystem;

// Never returns, so whatever must be closed or removed has to be dealt with before calling it.
[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("cannot write " + quotedText(path, kPathQuoteLength) + ": " + reason);
}

} // namespace

// The old file stays untouched until the rename at the end; each failure before that concerns only
// the temporary file or the folders.
void writeWholeFile(const std::string& path, const std::string& text) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string unmade = makeFolders(folder.string());
    if (!unmade.empty()) {
        fail(path, unmade);
    }

    struct stat there {};
    // A failing lstat, as when nothing has the name yet, goes on to the write.
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        fail(path, S_ISLNK(there.st_mode) ? "it is a link, and the game writes through none"
                                          : "something other than a file has that name");
    }

    // In the target's own folder, because rename() cannot cross file systems. For "settings" the
    // name is ".settings-" and six characters that mkstemp picks.
    std::string nameTemplate = (folder / ("." + target.filename().string() + "-XXXXXX")).string();
    std::vector<char> name(nameTemplate.begin(), nameTemplate.end());
    name.push_back('\0');
    // mkstemp creates with O_EXCL: the temporary name is this run's own.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        fail(path, std::strerror(errno));
    }
    const std::string temporary(name.data());
    // fsync comes before the rename: otherwise a crash could leave the new name on contents that
    // never reached the disk.
    const bool whole = writeAll(fd, text) && ::fsync(fd) == 0;
    // Kept here, since removing and closing may change errno before the reason is reported.
    const int error = errno;
    if (!whole) {
        removeCreatedFile(temporary, fd);
        ::close(fd);
        fail(path, std::strerror(error));
    }
    // rename() replaces the name, never what a link there points at.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        // Removed before the close, because removeCreatedFile compares the name with the open
        // descriptor.
        removeCreatedFile(temporary, fd);
        ::close(fd);
        fail(path, std::strerror(renameError));
    }
    ::close(fd);
}

} // namespace Torv
