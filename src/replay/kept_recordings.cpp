// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/kept_recordings.h"

#include "game/game_version.h"
#include "platform/quoted_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Torv {

namespace {

namespace fs = std::filesystem;

constexpr char kExtension[] = ".ostravel-recording";
// "YYYY-MM-DD_HH-MM-SS": a digit wherever this pattern has a 9.
constexpr char kStampPattern[] = "9999-99-99_99-99-99";
constexpr std::size_t kStampLength = sizeof kStampPattern - 1;

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool before(const KeptRecordingName& a, const KeptRecordingName& b) {
    return std::tie(a.stamp, a.copy) < std::tie(b.stamp, b.copy);
}

// The names of kept runs among `names`, oldest first.
std::vector<std::pair<KeptRecordingName, std::string>> keptInOrder(const std::vector<std::string>& names) {
    std::vector<std::pair<KeptRecordingName, std::string>> kept;
    for (const std::string& name : names) {
        if (const auto parsed = parseKeptRecordingName(name)) {
            kept.emplace_back(*parsed, name);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return before(a.first, b.first); });
    return kept;
}

// mkdir -p with mode 0700 for what it makes; a folder that is there is taken as it is.
void makeFolders(const fs::path& folder, const std::string& file) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0) {
            continue;
        }
        const int error = errno;
        struct stat info {};
        if (::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        throw std::runtime_error("cannot record to " + quotedText(file, kPathQuoteLength) +
                                 ": cannot make the folder " + quotedText(made.string(), kPathQuoteLength) + ": " +
                                 std::strerror(error == EEXIST ? ENOTDIR : error));
    }
}

// Anything by the name, a dangling link too; the writer says why when it is not that.
bool taken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string keptRecordingsFolder(const char* stateHome, const char* home) {
    fs::path base;
    if (absolute(stateHome)) {
        base = stateHome;
    } else if (absolute(home)) {
        base = fs::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return (base / "ostravel" / "recordings").lexically_normal().string();
}

std::string keptRecordingsFolder() {
    return keptRecordingsFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string keptRecordingName(const std::tm& localStart, int copy) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localStart);
    std::string name = stamp;
    if (copy > 1) {
        name += "-" + std::to_string(copy);
    }
    return name + kExtension;
}

std::optional<KeptRecordingName> parseKeptRecordingName(const std::string& name) {
    if (name.size() < kStampLength + sizeof kExtension - 1 || !endsWith(name, kExtension)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kStampLength; ++i) {
        if (kStampPattern[i] == '9' ? !isDigit(name[i]) : name[i] != kStampPattern[i]) {
            return std::nullopt;
        }
    }
    KeptRecordingName parsed{name.substr(0, kStampLength), 1};
    const std::string copy = name.substr(kStampLength, name.size() - kStampLength - (sizeof kExtension - 1));
    if (!copy.empty()) {
        // "-2" to "-99": what keptRecordingName writes, and nothing it would not.
        if (copy.size() < 2 || copy.size() > 3 || copy[0] != '-' || copy[1] == '0' ||
            !std::all_of(copy.begin() + 1, copy.end(), isDigit)) {
            return std::nullopt;
        }
        parsed.copy = std::stoi(copy.substr(1));
        if (parsed.copy < 2) {
            return std::nullopt;
        }
    }
    return parsed;
}

std::vector<std::string> keptRecordingsToPrune(const std::vector<std::string>& names, std::size_t keep) {
    const auto kept = keptInOrder(names);
    std::vector<std::string> prune;
    for (std::size_t i = 0; i + keep < kept.size(); ++i) {
        prune.push_back(kept[i].second);
    }
    return prune;
}

std::vector<std::string> keptRecordingFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // symlink_status: a link is never taken for what it points to. A file gone
        // meanwhile is skipped, not the end of the list.
        std::error_code gone;
        if (it->symlink_status(gone).type() == fs::file_type::regular) {
            names.push_back(it->path().filename().string());
        }
    }
    std::vector<std::string> ordered;
    for (auto& [parsed, name] : keptInOrder(names)) {
        ordered.push_back(std::move(name));
    }
    return ordered;
}

void pruneKeptRecordings(const std::string& folder, std::size_t keep, const std::string& spare) {
    for (const std::string& name : keptRecordingsToPrune(keptRecordingFiles(folder), keep)) {
        // unlink, not remove: should a folder have taken the name meanwhile, it stays.
        if (name != spare) {
            ::unlink((fs::path(folder) / name).c_str());
        }
    }
}

std::string newestKeptRecording() {
    const std::string folder = keptRecordingsFolder();
    if (folder.empty()) {
        return {};
    }
    const std::vector<std::string> files = keptRecordingFiles(folder);
    return files.empty() ? std::string() : (fs::path(folder) / files.back()).string();
}

std::unique_ptr<RecordingWriter> startKeptRecording(const std::string& folder, const std::tm& localStart) {
    makeFolders(folder, (fs::path(folder) / keptRecordingName(localStart, 1)).string());
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::string path = (fs::path(folder) / keptRecordingName(localStart, copy)).string();
        if (taken(path)) {
            continue;
        }
        std::unique_ptr<RecordingWriter> writer;
        try {
            writer = std::make_unique<RecordingWriter>(path, versionText());
        } catch (const std::runtime_error&) {
            // Another run of the same second took the name first: the next copy.
            if (taken(path)) {
                continue;
            }
            throw;
        }
        pruneKeptRecordings(folder, kKeptRecordings, fs::path(path).filename().string());
        return writer;
    }
    throw std::runtime_error(
        "cannot record to " +
        quotedText((fs::path(folder) / keptRecordingName(localStart, 1)).string(), kPathQuoteLength) + ": " +
        std::to_string(kMaxKeptCopies) + " runs began in that second already");
}

std::unique_ptr<RecordingWriter> keepThisRun(std::ostream& err) {
    const char kGoesOn[] = "; the game goes on without recording";
    const std::string folder = keptRecordingsFolder();
    if (folder.empty()) {
        err << "ostravel: cannot keep a recording of this run: neither XDG_STATE_HOME nor HOME is an absolute path"
            << kGoesOn << '\n';
        return nullptr;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    try {
        return startKeptRecording(folder, local);
    } catch (const std::exception& error) {
        err << "ostravel: " << error.what() << kGoesOn << '\n';
        return nullptr;
    }
}

} // namespace Torv
