// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

// Tries NAME-2.EXT up to this; past it the folder is full of the same name.
constexpr int kMaxBeside = 999;

} // namespace

// O_CREAT with O_EXCL makes the check for a free name and the creation one step, so no other
// program can take the name in between.
int createNewFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    // Each round starts where the last write stopped: if 4 of 10 bytes were taken, the next asks
    // for 6 from offset 4. Empty text succeeds without a write.
    while (written < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Call it while `fd` is still open: its device and inode then cannot pass to another file, so a
// match means the same file. lstat looks at a link itself, so a link now at the name does not
// match.
void removeCreatedFile(const std::string& path, int fd) {
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
        ::unlink(path.c_str());
    }
}

std::string writeNewFile(const std::string& path, const std::function<bool(const std::string&)>& write) {
    const std::filesystem::path wanted(path);
    // A bare name has no parent path, so "." stands in. The private folder must be beside the
    // target, as link() cannot cross file systems.
    const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    // The file is written whole in a folder no one else may enter, then given its
    // name with link(), which never replaces what is there and never follows a link.
    std::string privateTemplate = (folder / ".ostravel-XXXXXX").string();
    std::vector<char> privateName(privateTemplate.begin(), privateTemplate.end());
    // mkdtemp writes the real name over the X's, so it needs a writable buffer with an ending
    // zero.
    privateName.push_back('\0');
    if (!::mkdtemp(privateName.data())) {
        const int error = errno;
        throw std::runtime_error("cannot write " + quotedText(path, kPathQuoteLength) + ": " + std::strerror(error));
    }
    const std::filesystem::path privateFolder(privateName.data());
    const std::string made = (privateFolder / ("new" + wanted.extension().string())).string();
    // The file goes before its folder, because rmdir removes only an empty one; `write` must
    // therefore leave nothing else in there.
    const auto cleanUp = [&] {
        ::unlink(made.c_str());
        ::rmdir(privateFolder.c_str());
    };
    if (!write(made)) {
        cleanUp();
        throw std::runtime_error("cannot write " + quotedText(path, kPathQuoteLength));
    }
    // With "shot.png" taken, it tries "shot-2.png" up to "shot-999.png". Only EEXIST moves on to
    // the next number.
    for (int number = 1; number <= kMaxBeside; ++number) {
        const std::string name =
            number == 1
                ? path
                : (folder / (wanted.stem().string() + "-" + std::to_string(number) + wanted.extension().string()))
                      .string();
        const int linked = ::link(made.c_str(), name.c_str());
        // Copied at once, as the calls in cleanUp may change errno before the message is made.
        const int error = errno;
        if (linked == 0) {
            // The file has two names by now; removing the private one leaves its contents under
            // `name`.
            cleanUp();
            return name;
        }
        if (error != EEXIST) {
            cleanUp();
            throw std::runtime_error("cannot write " + quotedText(name, kPathQuoteLength) + ": " +
                                     std::strerror(error));
        }
    }
    cleanUp();
    throw std::runtime_error("cannot write " + quotedText(path, kPathQuoteLength) + ": that name and " +
                             std::to_string(kMaxBeside - 1) + " more beside it are taken");
}

} // namespace Torv
