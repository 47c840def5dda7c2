// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of a clip: the music and every sound the game played in its frames, mixed
// as a player heard them at x1, at the player's volumes. The exporter tells it which
// sounds each frame started (SoundStore::heard) and takes 1/60 s of stereo sound per
// picture. As the game's SoundStore, a sound started again restarts, and different
// sounds mix. The music is read from its embedded Ogg a little at a time, looping.
#include "assets/resource_table.h"
#include "assets/sound_store.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/System/Time.hpp>

#include <map>
#include <vector>

namespace Torv {

class ClipMixer {
public:
    // Volumes from 0 to 100, as the settings hold them.
    ClipMixer(SoundStore& sounds, int soundVolume, int musicVolume);

    // Plays the music from `at` into its loop (where the clip starts). Without it, no
    // music plays.
    void startMusic(const ResourceTable& table, sf::Time at);
    // Starts `id` (decoded by the store already) with the next picture's sound.
    void play(ResourceId id);
    // The sound of the next picture: 1/60 s of stereo frames at the game's rate.
    const std::vector<float>& nextPicture();

    // The loudest sample mixed so far, from 0 to 1 (for the tests and the end line).
    float loudest = 0.f;

private:
    struct Voice {
        const sf::SoundBuffer* buffer;
        double at; // in the buffer's frames
    };

    void mixMusic(std::size_t frames);

    SoundStore& sounds_;
    float soundGain_;
    float musicGain_;
    std::map<ResourceId, Voice> voices_;
    sf::InputSoundFile music_;
    bool musicOpen_ = false;
    std::vector<sf::Int16> musicChunk_;
    std::vector<float> mixed_;
};

} // namespace Torv
