// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/card_events.h"

namespace Torv {

// Picks out the key, pad and window events that call for a redraw; the rest, such as mouse moves
// and key releases, fall to the default and give false.
bool changesCardPicture(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::KeyPressed:
    case sf::Event::Resized:
    case sf::Event::GainedFocus:
    case sf::Event::LostFocus:
    case sf::Event::MouseEntered:
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickMoved:
        return true;
    default:
        return false;
    }
}

} // namespace Torv
