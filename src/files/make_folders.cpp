// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/make_folders.h"

#include "platform/quoted_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Torv {

// Walks the path from the top, so each mkdir finds its parent there: "a/b" tries "a", then "a/b".
// A failed mkdir matters only if stat finds no folder, which also accepts one another program made
// meanwhile. An empty path has no parts and succeeds.
std::string makeFolders(const std::string& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : std::filesystem::path(folder)) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0) {
            continue;
        }
        const int error = errno;
        struct stat info {};
        if (::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        return "cannot make the folder " + quotedText(made.string(), kPathQuoteLength) + ": " +
               std::strerror(error == EEXIST ? ENOTDIR : error);
    }
    return {};
}

} // namespace Torv
