// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/xdg_folders.h"

#include "files/bounded_line_reader.h"
#include "files/outside_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Torv {

namespace {

namespace fs = std::filesystem;

// getenv gives null for an unset variable; that, an empty value and a relative path all count as
// no folder.
bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Without the cast, bytes of UTF-8 letters could be negative where char is signed, and would pass
// for control characters.
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// May return line.size(), so check the bound before reading the character there.
std::size_t skipBlanks(const std::string& line, std::size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
    return at;
}

// The folder a line `XDG_VIDEOS_DIR="..."` sets, as the desktop's own lookup reads it;
// nothing (false) for any other line.
bool videosLine(const std::string& line, const char* home, std::string& folder) {
    const std::string key = "XDG_VIDEOS_DIR";
    std::size_t at = skipBlanks(line, 0);
    if (line.compare(at, key.size(), key) != 0) {
        return false;
    }
    // A longer key such as XDG_VIDEOS_DIR2 passes the comparison above, but is refused here for
    // want of a '='.
    at = skipBlanks(line, at + key.size());
    if (at >= line.size() || line[at] != '=') {
        return false;
    }
    at = skipBlanks(line, at + 1);
    if (at >= line.size() || line[at] != '"') {
        return false;
    }
    ++at;
    std::string value;
    const std::string homeWord = "$HOME";
    // $HOME must end as a word: "$HOMES/x" does not match, and the branch below then refuses it
    // because '$' is not '/'.
    if (line.compare(at, homeWord.size(), homeWord) == 0 &&
        (at + homeWord.size() == line.size() || line[at + homeWord.size()] == '/' ||
         line[at + homeWord.size()] == '"')) {
        if (!absolute(home)) {
            return false;
        }
        // Only the home goes in here; the loop below adds the rest. With home "/home/u",
        // "$HOME/Films" gives "/home/u" and then "/Films".
        value = home;
        at += homeWord.size();
    } else if (at >= line.size() || line[at] != '/') {
        return false;
    }
    bool closed = false;
    for (; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            closed = true;
            break;
        }
        // A backslash is dropped and the next character taken as it is, so \" does not end the
        // value. The control check comes after this, so an escaped control character is refused as
        // well.
        if (c == '\\' && at + 1 < line.size()) {
            c = line[++at];
        }
        if (isControl(c)) {
            return false;
        }
        value += c;
    }
    // A value without its closing quote is refused whole; what follows the quote is ignored.
    if (!closed) {
        return false;
    }
    // Works on the text alone: ".." is resolved without asking the disk, so links on the way are
    // not considered.
    folder = fs::path(value).lexically_normal().string();
    // "/a/b/" reads "/a/b"; the root stays itself.
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return true;
}

// The last folder a line of `lines` sets, as far as the bounds read.
std::string videosDirOf(BoundedLineReader& lines, const char* home) {
    std::string folder;
    std::string line;
    for (int count = 0; count < kMostUserDirsLines; ++count) {
        const BoundedLineReader::Result result = lines.next(line);
        // A line that is too long ends the reading, but a folder found before it still counts.
        if (result == BoundedLineReader::Result::End || result == BoundedLineReader::Result::TooLong) {
            break;
        }
        // Parsed into its own string, so a later line that is refused leaves the earlier folder
        // standing.
        std::string set;
        if (videosLine(line, home, set)) {
            folder = set;
        }
    }
    return folder;
}

} // namespace

// A relative `value` is passed over for `home`, and without an absolute `home` the result is
// empty, which callers must expect. `underHome` must be relative, since an absolute one would
// replace `home` in the join. "/x/./y/" comes out as "/x/y".
std::string xdgFolder(const char* value, const char* home, const char* underHome) {
    fs::path folder;
    if (absolute(value)) {
        folder = value;
    } else if (absolute(home)) {
        folder = fs::path(home) / underHome;
    } else {
        return {};
    }
    std::string normal = folder.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

std::string xdgConfigHome(const char* configHome, const char* home) {
    return xdgFolder(configHome, home, ".config");
}

std::string xdgConfigHome() {
    return xdgConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string xdgStateHome(const char* stateHome, const char* home) {
    return xdgFolder(stateHome, home, ".local/state");
}

std::string xdgStateHome() {
    return xdgStateHome(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

// Follows the same line rules as videosFolder, but on text already in memory, and returns empty
// rather than falling back to "Videos" under the home.
std::string userVideosDir(const std::string& userDirs, const char* home) {
    BoundedLineReader lines(std::string_view(userDirs), kMostUserDirsLine);
    return videosDirOf(lines, home);
}

std::string videosFolder(const std::string& configHome, const char* home) {
    if (!configHome.empty()) {
        try {
            // Declared before the reader, which uses its descriptor, so the file stays open until
            // the reader is gone.
            const OutsideFile file((fs::path(configHome) / "user-dirs.dirs").string());
            BoundedLineReader lines(file.fd(), kMostUserDirsLine);
            const std::string folder = videosDirOf(lines, home);
            if (!folder.empty()) {
                return folder;
            }
        } catch (const std::runtime_error&) {
            // No such file, or none to read: the desktop's default.
        }
    }
    // The null value sends xdgFolder straight to the home: "/home/u" gives "/home/u/Videos", and
    // no absolute home gives an empty string.
    return xdgFolder(nullptr, home, "Videos");
}

std::string videosFolder() {
    return videosFolder(xdgConfigHome(), std::getenv("HOME"));
}

} // namespace Torv
