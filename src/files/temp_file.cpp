// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Torv {

namespace {

// The files of this run that are still on disk.
std::mutex liveFilesLock;
// Built at the first call, so it exists whenever it is first needed. It hands out the shared set
// itself, so hold liveFilesLock for as long as the result is used.
std::set<std::string>& liveFiles() {
    static std::set<std::string> files;
    return files;
}

} // namespace

std::string temporaryDirectory() {
    const char* env = std::getenv("TMPDIR");
    std::string dir = (env && *env) ? env : "/tmp";
    // "/tmp//" becomes "/tmp", while the size check keeps "/" from turning into an empty name.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string writeTemporaryFile(const std::string& dir, const std::string& prefix, const unsigned char* data,
                               std::size_t size, std::string& error) {
    std::string pattern = dir + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkstemp fills in the X's in place, so it gets a writable copy with an ending zero.
    name.push_back('\0');
    // mkstemp creates the file with O_EXCL and mode 0600: no other user can read
    // the file or plant one under the name first.
    const int fd = mkstemp(name.data());
    const int failure = errno;
    if (fd < 0) {
        error = std::strerror(failure);
        return {};
    }
    // The umask can take bits from the mode mkstemp asks for; this sets 0600 whatever the umask
    // is.
    fchmod(fd, S_IRUSR | S_IWUSR);
    std::string path(name.data());
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        const int writeError = errno;
        if (n < 0 && writeError == EINTR)
            continue;
        // A write that takes nothing is a failure too, or the loop could go round forever. It sets
        // no errno, hence the fixed words.
        if (n <= 0) {
            error = n < 0 ? std::strerror(writeError) : "nothing could be written";
            ::close(fd);
            ::unlink(path.c_str());
            return {};
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so the path is not handed out before
    // this has succeeded.
    const int closed = ::close(fd);
    const int closeError = errno;
    if (closed != 0) {
        error = std::strerror(closeError);
        ::unlink(path.c_str());
        return {};
    }
    // Listed only once it is whole and closed; the failures above have already removed their own
    // file.
    const std::lock_guard<std::mutex> hold(liveFilesLock);
    liveFiles().insert(path);
    return path;
}

void removeTemporaryFile(const std::string& path) {
    ::unlink(path.c_str());
    const std::lock_guard<std::mutex> hold(liveFilesLock);
    liveFiles().erase(path);
}

void removeAllTemporaryFiles() {
    const std::lock_guard<std::mutex> hold(liveFilesLock);
    for (const std::string& path : liveFiles())
        ::unlink(path.c_str());
    // Forgotten, so that a second call does not unlink these names again, when something else may
    // have them.
    liveFiles().clear();
}

} // namespace Torv
