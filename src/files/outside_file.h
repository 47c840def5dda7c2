// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file from outside (a recording, a replay script) open for reading. Whatever the
// name points at is judged before a byte is read: a named pipe, a device or a folder
// is refused at once, so the open never waits on a writer and an endless stream is
// never read.
#include <string>

namespace Torv {

class OutsideFile {
public:
    // Throws std::runtime_error ("cannot read NAME: the reason") when `path` cannot be
    // opened or is not a regular file.
    explicit OutsideFile(const std::string& path);
    ~OutsideFile();
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace Torv
