// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/clip_name.h"

#include "replay/kept_recordings.h"

#include <cstdio>
#include <filesystem>

namespace Torv {

namespace {

// Makes a clip's file name from the recording's name, the game and the start time, then looks for
// a path that the caller's `taken` does not refuse. freeClipPath only asks about each candidate in
// turn and creates no file.
constexpr std::size_t kMostStem = 100;
constexpr int kMostCopies = 1000;

bool plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

} // namespace

std::string clipName(const std::string& recordingPath, int game, sf::Time start) {
    const std::filesystem::path path(recordingPath);
    const std::string file = path.filename().string();
    std::string stem = path.stem().string();
    if (parseKeptRecordingName(file)) {
        stem = "ostravel-" + stem;
    }
    // An added prefix counts towards the limit. The cut is by bytes and comes before the loop
    // below, which turns each byte left of a split multi-byte character into '_'.
    if (stem.size() > kMostStem) {
        stem.resize(kMostStem);
    }
    for (char& c : stem) {
        if (!plain(c)) {
            c = '_';
        }
    }
    // Never a hidden file, nor one that reads as an option.
    if (stem.empty() || stem.front() == '.' || stem.front() == '-') {
        stem = "ostravel" + std::string(stem.empty() ? "" : "-") + stem;
    }
    // Whole seconds, rounded down: 65.9 s gives 65 and reads "1m05s". A negative start counts as
    // 0.
    const long long seconds = std::max<long long>(0, start.asMicroseconds() / 1000000);
    char at[48];
    std::snprintf(at, sizeof at, "-game%d-%lldm%02llds.mp4", game, seconds / 60, seconds % 60);
    return stem + at;
}

std::string freeClipPath(const std::string& folder, const std::string& name,
                         const std::function<bool(const std::string&)>& taken) {
    const std::filesystem::path base = std::filesystem::path(folder) / name;
    // Splitting off the ending lets the number go before it: the second try for "a-1m05s.mp4" is
    // "a-1m05s-2.mp4".
    const std::string stem = base.stem().string();
    const std::string ending = base.extension().string();
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::string path =
            (std::filesystem::path(folder) / (copy == 1 ? name : stem + "-" + std::to_string(copy) + ending)).string();
        if (!taken(path)) {
            return path;
        }
    }
    return {};
}

} // namespace Torv
