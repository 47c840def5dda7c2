// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing pictures of the game's window, whatever size it has been stretched to, and
// keeping them for a person to look at.
#include <SFML/Graphics/Image.hpp>

#include <string>

namespace Torv::Test {

// Mean colour of a rectangle of an image, for checks that tolerate scaling.
sf::Color meanColour(const sf::Image& image, unsigned left, unsigned top, unsigned width, unsigned height);
// Sum over channels of the absolute difference of two colours.
int colourDistance(sf::Color a, sf::Color b);
// Fraction of pixels that differ by more than `tolerance` in any channel (images of one size).
double differingFraction(const sf::Image& a, const sf::Image& b, int tolerance);
// How far apart two pictures of the game's 320x200 view are, each brought down to it by
// averages of blocks of 8x8 view pixels: the mean per-channel difference of the blocks.
double viewDistance(const sf::Image& a, const sf::Image& b);

// Saves an image under the test output directory; returns the path.
std::string saveArtefact(const sf::Image& image, const std::string& name);

} // namespace Torv::Test
