// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/encoded_media.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace Torv::Test {

namespace {

// SFML 2.5 encodes only to files: write one, read the bytes back, remove it.
template <typename Save> std::string encodeThroughFile(const std::string& extension, Save save) {
    // A static in a template exists once for each type of `save`, so sounds and pictures count
    // separately and may both reach the same number; their extensions keep the names apart. The
    // process id does so for test programs running side by side.
    static std::atomic<int> counter{0};
    const std::string path = (std::filesystem::temp_directory_path() / ("ostravel-media-" + std::to_string(::getpid()) +
                                                                        "-" + std::to_string(counter++) + extension))
                                 .string();
    if (!save(path))
        throw std::runtime_error("cannot encode test media " + extension);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The file is still open here, but its bytes are already copied, and POSIX lets an open file
    // be unlinked.
    std::remove(path.c_str());
    return bytes.str();
}

std::string toneBytes(const std::string& extension, unsigned channels, unsigned sampleRate, unsigned frames) {
    std::vector<sf::Int16> samples(static_cast<std::size_t>(frames) * channels);
    // Samples are interleaved, so dividing by `channels` gives all channels of one frame the same
    // value. The step of 0.05 radians a frame makes about 351 Hz at 44100 Hz, and the pitch moves
    // with the rate.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(8000 * std::sin(static_cast<double>(i / channels) * 0.05));
    sf::SoundBuffer buffer;
    buffer.loadFromSamples(samples.data(), samples.size(), channels, sampleRate);
    return soundBytes(buffer, extension);
}

} // namespace

std::string soundBytes(const sf::SoundBuffer& buffer, const std::string& extension) {
    // SFML picks the encoder from the file name's extension, so the extension must reach the path
    // unchanged.
    return encodeThroughFile(extension, [&](const std::string& path) { return buffer.saveToFile(path); });
}

std::string pngBytes(const sf::Image& image) {
    return encodeThroughFile(".png", [&](const std::string& path) { return image.saveToFile(path); });
}

std::string pngBytes(unsigned width, unsigned height, sf::Color colour) {
    sf::Image image;
    image.create(width, height, colour);
    return pngBytes(image);
}

std::string wavBytes(unsigned channels, unsigned sampleRate, unsigned frames) {
    return toneBytes(".wav", channels, sampleRate, frames);
}

std::string oggBytes(unsigned channels, unsigned sampleRate, unsigned frames) {
    return toneBytes(".ogg", channels, sampleRate, frames);
}

} // namespace Torv::Test
