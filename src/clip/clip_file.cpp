// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/clip_file.h"

#include "clip/clip_error.h"
#include "files/new_file.h"
#include "platform/quoted_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Torv {

namespace {

std::string quotedPath(const std::string& path) {
    return quotedText(path, kPathQuoteLength);
}

// A failed write in the words a player knows.
std::string writeFailure(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EFBIG:
        return "the file size limit was reached";
    default:
        return std::strerror(error);
    }
}

} // namespace

// Any lstat() failure counts as a free name, so a missing folder is not noticed here but when the
// constructor tries to create its file.
bool clipNameTaken(const std::string& path) {
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0;
}

ClipFile::ClipFile(const std::string& path) : path_(path) {
    // Only an early answer, before any picture is made: publish() checks again as it renames.
    if (clipNameTaken(path)) {
        throw ClipError(quotedPath(path) + " already exists; name a new file");
    }
    const std::filesystem::path wanted(path);
    // A bare "run.mp4" has no parent path and gets ".". The temporary file shares the clip's
    // folder because a rename cannot cross file systems.
    const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    // Hidden, and ending in .part, so nobody takes it for a finished clip.
    const std::string suffix = ".part";
    // For "out/run.mp4" this gives "out/.run.mp4-XXXXXX.part"; mkostemps() replaces the six X's in
    // the buffer itself, which must therefore be writable and end in a null.
    std::string pattern = (folder / ("." + wanted.filename().string() + "-XXXXXX" + suffix)).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        throw ClipFailure("cannot write " + quotedPath(path) + ": " + std::strerror(error));
    }
    temporary_ = name.data();
    // mkostemps makes it private; a clip is to share, as any new file of the player's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0644 & ~mask);
}

ClipFile::~ClipFile() {
    discard();
}

bool ClipFile::write(const std::uint8_t* data, std::size_t size) {
    // write() may take fewer bytes than asked: if 1000 of 4096 go in, the next turn offers the
    // remaining 3096 from where it stopped.
    while (size > 0 && fd_ >= 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            const int error = errno;
            if (error == EINTR) {
                // A signal came before any byte was written, so the same bytes are offered again.
                continue;
            }
            problem_ = writeFailure(error);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return fd_ >= 0;
}

std::int64_t ClipFile::seek(std::int64_t offset, int whence) {
    return fd_ < 0 ? -1 : static_cast<std::int64_t>(::lseek(fd_, static_cast<off_t>(offset), whence));
}

// Answers 0 once the file is closed, which is why the exporter asks before publish().
std::int64_t ClipFile::size() const {
    struct stat opened {};
    return fd_ >= 0 && ::fstat(fd_, &opened) == 0 ? static_cast<std::int64_t>(opened.st_size) : 0;
}

void ClipFile::publish() {
    // Errors the system held back from earlier writes can surface here, while the clip still has
    // its temporary name.
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
        const int error = errno;
        problem_ = writeFailure(error);
        fd_ = -1;
        ::unlink(temporary_.c_str());
        throw ClipFailure("cannot write " + quotedPath(path_) + ": " + problem_);
    }
    // From here discard() does nothing, so the destructor cannot remove a published clip, and a
    // failed rename has to unlink the temporary file itself.
    fd_ = -1;
    // Never over a file that came to the name while the clip was made.
    int renamed = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
    // Copied at once, since the unlink() calls below may change errno.
    int error = errno;
    if (renamed != 0 && error == EINVAL) {
        // A file system without the flag: link() never replaces either.
        renamed = ::link(temporary_.c_str(), path_.c_str());
        // A name taken meanwhile shows as EEXIST from link() too, so both ways share the message
        // below.
        error = errno;
        if (renamed == 0) {
            ::unlink(temporary_.c_str());
        }
    }
    if (renamed != 0) {
        ::unlink(temporary_.c_str());
        throw ClipFailure("cannot write " + quotedPath(path_) + ": " +
                          (error == EEXIST ? std::string("a file came to that name meanwhile") : std::strerror(error)));
    }
    temporary_.clear();
}

void ClipFile::discard() {
    if (fd_ >= 0) {
        // Runs before the close because it is handed the open descriptor along with the name.
        removeCreatedFile(temporary_, fd_);
        ::close(fd_);
        fd_ = -1;
        temporary_.clear();
    }
}

} // namespace Torv
