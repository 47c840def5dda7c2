// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/music_store.h"

#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "files/temp_file.h"
#include "platform/quoted_text.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace Torv {

namespace {
// The platform keeps only the first three characters of the prefix.
constexpr const char* kTempPrefix = "KOR";
constexpr std::size_t kMaxTempPath = 2048;
} // namespace

MusicStore::MusicStore(const ResourceTable& table, ErrorBox box) : table(table), box(std::move(box)) {}

MusicStore::~MusicStore() {
    release();
}

void MusicStore::release() {
    // The streams read the files: close them before deleting.
    tracks.clear();
    for (const auto& entry : tempPaths) {
        if (!entry.second.empty())
            removeTemporaryFile(entry.second);
    }
    tempPaths.clear();
}

sf::Music& MusicStore::openMusic() {
    const ResourceBytes bytes = reachResource(table, box, Res::kMusic);
    const std::string dir = temporaryDirectory();
    if (dir.empty() || dir.size() + 1 > kMaxTempPath)
        throw std::runtime_error("Resource creation failed!");

    std::string& path = tempPaths[Res::kMusic];
    std::string error;
    const std::string created = writeTemporaryFile(dir, kTempPrefix, bytes.data, bytes.size, error);
    sf::Music& music = tracks[Res::kMusic];
    if (created.empty()) {
        // A full disk or a file size limit costs the music, not the game; the copy that
        // could not be written is gone already.
        std::cerr << "ostravel: cannot write the music to a temporary file in " << quotedText(dir, kPathQuoteLength)
                  << ": " << error << "; the game plays without music\n";
        silent = true;
        return music;
    }
    if (!path.empty())
        removeTemporaryFile(path);
    path = created;
    silent = false;
    if (!music.openFromFile(path))
        throw std::runtime_error("Could not open file");
    music.setLoop(true);
    return music;
}

} // namespace Torv
