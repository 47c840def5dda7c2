// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/sound_store.h"

#include "assets/resource_access.h"

#include <stdexcept>

namespace Torv {

SoundStore::SoundStore(const ResourceTable& table, ErrorBox box) : table(table), box(std::move(box)) {}

SoundStore::~SoundStore() {
    // A playing sound must let go of its buffer before the buffer goes.
    sounds.clear();
    buffers.clear();
}

void SoundStore::playSound(ResourceId id) {
    if (silenced) {
        return;
    }
    if (buffers.find(id) == buffers.end()) {
        const ResourceBytes bytes = reachResource(table, box, id);
        sf::SoundBuffer buffer;
        if (!buffer.loadFromMemory(bytes.data, bytes.size))
            throw std::runtime_error("Failed to load sound from memory.");
        sf::SoundBuffer& stored = buffers[id];
        stored = buffer;
        sounds[id].setBuffer(stored);
    }
    if (heard) {
        heard->push_back(id);
        return;
    }
    sf::Sound& sound = sounds[id];
    sound.setVolume(volume);
    sound.play();
}

} // namespace Torv
