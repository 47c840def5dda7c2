// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tests of whole games share: the fake assets with the game's own font added
// (the HUD needs a real font), and a way to tell which end card a picture shows.
#include "assets/resource_table.h"

#include <SFML/Graphics/Image.hpp>

namespace Torv::Test {

// The fake images and sounds, plus the embedded font under its id.
const MemoryResourceTable& gameAssets();

// Of the card's bright pixels, the fraction that `picture` shows where the card would
// be drawn scaled by `scale` and turned by `degrees` about the centre of the view.
double cardShown(const sf::Image& picture, const sf::Image& card, float scale, float degrees);

} // namespace Torv::Test
