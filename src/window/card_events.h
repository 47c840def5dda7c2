// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A card that shows the same picture draws again only when something happened that
// may change it: a key or the pad, or the window resized, focused or uncovered.
#include <SFML/Window/Event.hpp>

namespace Torv {

// Whether the event may change what a card shows, or the window lost its picture.
bool changesCardPicture(const sf::Event& event);

} // namespace Torv
