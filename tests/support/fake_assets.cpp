// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_assets.h"

#include "support/encoded_media.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Window/Context.hpp>

#include <stdexcept>
#include <vector>

namespace Torv::Test {

// Makes up a resource table in memory, with coloured squares for images and one silent sound, so
// that tests can run without the real assets. The table is built on the first request and shared
// from then on, after a graphics context has been opened for the rest of the process.
sf::Color fakeColour(ResourceId id) {
    // 67 is odd, so red alone repeats only after 256 ids. Id 107 gives (1, 243, 131).
    return sf::Color(static_cast<sf::Uint8>((id * 67) % 256), static_cast<sf::Uint8>((id * 131 + 50) % 256),
                     static_cast<sf::Uint8>((id * 29 + 100) % 256));
}

std::string solidPng(sf::Color colour, unsigned width, unsigned height) {
    return pngBytes(width, height, colour);
}

std::string silentWav() {
    // 441 samples at 44100 Hz last a hundredth of a second.
    const std::vector<sf::Int16> samples(441, 0);
    sf::SoundBuffer buffer;
    if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100))
        throw std::runtime_error("could not build a fake sound");
    return soundBytes(buffer, ".wav");
}

void keepGraphicsOpen() {
    static sf::Context context;
}

const MemoryResourceTable& fakeAssets() {
    keepGraphicsOpen();
    static const MemoryResourceTable table = [] {
        MemoryResourceTable built;
        built.put(Res::kAppIcon, solidPng(fakeColour(Res::kAppIcon)));
        const std::string sound = silentWav();
        for (ResourceId id = 116; id <= 166; ++id) {
            // The sound ids lie among the image ids, so they are picked out first; the music id
            // gets no entry.
            if (id == Res::kHitSound || id == Res::kPickupSound || id == Res::kCastSound)
                built.put(id, sound);
            else if (id != Res::kMusic)
                built.put(id, solidPng(fakeColour(id)));
        }
        return built;
    }();
    return table;
}

} // namespace Torv::Test
