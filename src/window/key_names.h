// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the keyboard's keys as the player reads and writes them: in the settings
// file (`key.fire = E`), on the options card and in the README's table. The settings
// reader, the options card and the pause card's line of keys use them.
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Torv {

// "W", "7" (the digit above the letters), "Numpad8", "Space", "LShift", "F5", ...;
// "?" for sf::Keyboard::Unknown.
std::string keyName(sf::Keyboard::Key key);

// The key of a name keyName writes, in any case ("space" is Space); nothing for a name
// it never writes.
std::optional<sf::Keyboard::Key> keyNamed(std::string_view name);

} // namespace Torv
