// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file a clip is written into: a new file under a temporary name in the folder of
// the name asked for, which takes that name only once it is whole, and never over a
// file that came there meanwhile. Until then it can be removed at any moment, and is
// removed when dropped. The encoder writes and seeks through it; a write that fails
// (a full disk, a file size limit) is kept with its errno and said in plain words.
#include <cstdint>
#include <string>

namespace Torv {

class ClipFile {
public:
    // Creates the temporary file beside `path`. Throws ClipError when `path` is taken
    // (taken() then answers true) or nothing can be created in its folder.
    explicit ClipFile(const std::string& path);
    ~ClipFile();
    ClipFile(const ClipFile&) = delete;
    ClipFile& operator=(const ClipFile&) = delete;

    // Writes all of `size` bytes at the current offset; false on a failure, which
    // problem() then says.
    bool write(const std::uint8_t* data, std::size_t size);
    // Moves the offset as lseek() does; -1 on a failure.
    std::int64_t seek(std::int64_t offset, int whence);
    std::int64_t size() const;

    // Closes the file and gives it its name. Throws ClipError (the file removed) when
    // the close fails or the name was taken meanwhile.
    void publish();
    // Removes the file written so far, if this run still has it.
    void discard();

    // Why the last write failed, in plain words; empty while none did.
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }
    const std::string& temporaryPath() const { return temporary_; }

private:
    std::string path_;
    std::string temporary_;
    std::string problem_;
    int fd_ = -1;
};

// Whether something stands at `path` already (a link, even a dangling one, included).
bool clipNameTaken(const std::string& path);

} // namespace Torv
