// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/outside_file.h"

#include "platform/quoted_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Torv {

namespace {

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
    const auto refuse = [&](const std::string& reason) {
        throw std::runtime_error("cannot read " + quotedText(path, kPathQuoteLength) + ": " + reason);
    };
    // Judged by its name first: opening a device can do something by itself (a tape
    // rewinds, a modem hangs up), so only what is a regular file now is opened at all.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        const int error = errno;
        refuse(std::strerror(error));
    }
    if (!S_ISREG(named.st_mode)) {
        refuse(whatItIs(named.st_mode));
    }
    // O_NONBLOCK: should a named pipe take the name meanwhile, the open never waits
    // for a writer; it is then refused below as what it is.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        refuse(std::strerror(error));
    }
    struct stat opened {};
    std::string reason;
    if (::fstat(fd_, &opened) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(opened.st_mode)) {
        reason = whatItIs(opened.st_mode);
    } else if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        reason = "it was replaced while it was being opened";
    }
    if (!reason.empty()) {
        ::close(fd_);
        fd_ = -1;
        refuse(reason);
    }
}

OutsideFile::~OutsideFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace Torv
