// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background track. SFML streams music from a file, so the embedded track is
// copied to a private temporary file, which is deleted when the store goes.
#include "assets/resource_table.h"
#include "platform/error_box.h"

#include <SFML/Audio/Music.hpp>

#include <map>
#include <string>

namespace Torv {

class MusicStore {
public:
    explicit MusicStore(const ResourceTable& table = embeddedResources(), ErrorBox box = showErrorBox);
    ~MusicStore();
    MusicStore(const MusicStore&) = delete;
    MusicStore& operator=(const MusicStore&) = delete;

    // Opens the track (resource 126) from its temporary copy, looping, not yet playing.
    // When the copy cannot be written, says so in one line on standard error and
    // returns the track unopened, with `silent` set: the game then plays without it.
    sf::Music& openMusic();

    // Deletes the temporary files now; the destructor does it otherwise.
    void release();

    const ResourceTable& table;
    ErrorBox box;
    std::map<int, sf::Music> tracks;
    std::map<int, std::string> tempPaths;
    // Whether the last openMusic() had no copy to open: the track is not to be played.
    bool silent = false;
};

} // namespace Torv
