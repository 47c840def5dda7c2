#pragma once
// Small valid media files made on the fly, for tests that hand the stores a table of
// their own: a PNG of one colour, a short tone as WAV or Ogg Vorbis.
#include <SFML/Graphics/Color.hpp>

#include <string>

namespace Torv::Test {

std::string pngBytes(unsigned width, unsigned height, sf::Color colour);
std::string wavBytes(unsigned channels = 1, unsigned sampleRate = 44100, unsigned frames = 4410);
std::string oggBytes(unsigned channels = 2, unsigned sampleRate = 44100, unsigned frames = 44100);

} // namespace Torv::Test
