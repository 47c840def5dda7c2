// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/outside_file.h"

#include "platform/quoted_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Torv {

namespace {

// Opens a path for reading and keeps the descriptor only when it leads to a regular file; a
// folder, pipe, device or socket is refused with a std::runtime_error that says which it was. The
// type is asked of the open descriptor, not of the path, so the answer is about the very file that
// will be read.
const char* whatItIs(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

} // namespace

OutsideFile::OutsideFile(const std::string& path) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("cannot read " + quotedText(path, kPathQuoteLength) + ": " + std::strerror(errno));
    }
    struct stat status {};
    // The destructor does not run when the constructor throws, so this branch closes the
    // descriptor itself.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        const std::string reason = S_ISREG(status.st_mode) ? std::strerror(errno) : whatItIs(status.st_mode);
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("cannot read " + quotedText(path, kPathQuoteLength) + ": " + reason);
    }
}

OutsideFile::~OutsideFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace Torv
