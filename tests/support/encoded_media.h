// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small valid media files made on the fly, for tests that hand the stores a table of
// their own: a PNG of one colour or of any image, a short tone or any sound as WAV or
// Ogg Vorbis. (SFML 2.5 encodes only to files: each goes through a private temporary
// file that is removed at once.)
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <string>

namespace Torv::Test {

std::string pngBytes(unsigned width, unsigned height, sf::Color colour);
std::string pngBytes(const sf::Image& image);
// `extension` picks the format: ".wav" or ".ogg".
std::string soundBytes(const sf::SoundBuffer& buffer, const std::string& extension);
std::string wavBytes(unsigned channels = 1, unsigned sampleRate = 44100, unsigned frames = 4410);
std::string oggBytes(unsigned channels = 2, unsigned sampleRate = 44100, unsigned frames = 44100);

} // namespace Torv::Test
