// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game pad on the pause and options cards, as the keys it stands for: the stick or
// the cross pushed moves as the arrows do (once per push), A chooses as Enter does and
// B goes back as Backspace does. The pad's Start button pauses and plays on through
// requestsPause, as the pause key does.
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <optional>

namespace Torv {

// The pad's buttons as the cards read them (A and B as on common pads).
constexpr unsigned kPadChooseButton = 0;
constexpr unsigned kPadBackButton = 1;

class CardPad {
public:
    // The key `event` stands for, if any; a stick or cross counts once each time it is
    // pushed past half way from the middle.
    std::optional<sf::Keyboard::Key> key(const sf::Event& event);

private:
    // Each axis's side as last seen: -1, 0 or 1.
    std::array<int, sf::Joystick::AxisCount> side_{};
};

} // namespace Torv
