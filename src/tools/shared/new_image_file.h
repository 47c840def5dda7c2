// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures the tools write where a player points them (the replay drivers'
// screenshots, the world map): always a new file, beside one that is already there,
// and never through a link planted at the name.
#include <SFML/Graphics/Image.hpp>

#include <string>

namespace Torv {

// Writes `picture` as a new file at `path`, or beside it (NAME-2.png ...) when the
// name is taken, and says so on standard error. Returns the name written; throws
// std::runtime_error when it cannot write.
std::string writeNewImage(const sf::Image& picture, const std::string& path);

} // namespace Torv
