// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes each embedded sound once and plays it on request. One sf::Sound per id,
// so a sound restarts rather than overlapping itself; different sounds mix.
#include "assets/resource_table.h"
#include "platform/error_box.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <map>
#include <vector>

namespace Torv {

class SoundStore {
public:
    explicit SoundStore(const ResourceTable& table = embeddedResources(), ErrorBox box = showErrorBox);
    ~SoundStore();

    // Plays the sound, unless the store is silenced.
    void playSound(ResourceId id);

    const ResourceTable& table;
    ErrorBox box;
    std::map<int, sf::SoundBuffer> buffers;
    std::map<int, sf::Sound> sounds;
    // Set while frames run faster than they are shown (a viewer going forward or
    // playing fast): their sounds would pile up into noise.
    bool silenced = false;
    // How loud every sound plays, 0 to 100, as the player chose it.
    float volume = 100.f;
    // Where set, a sound that would play is written down here instead, its buffer
    // loaded but nothing played: a clip of a run mixes the sounds of its frames itself.
    std::vector<ResourceId>* heard = nullptr;
};

} // namespace Torv
