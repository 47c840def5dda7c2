// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/card_pad.h"

#include "window/input_controller.h"

namespace Torv {

namespace {

// Half way: a stick at rest, or leaning a little, moves nothing.
constexpr float kPushed = 50.f;

} // namespace

std::optional<sf::Keyboard::Key> CardPad::key(const sf::Event& event) {
    using K = sf::Keyboard;
    if (event.type == sf::Event::JoystickButtonPressed) {
        switch (event.joystickButton.button) {
        case kPadChooseButton:
            return K::Enter;
        case kPadBackButton:
            return K::Backspace;
        default:
            return std::nullopt;
        }
    }
    if (event.type != sf::Event::JoystickMoved) {
        return std::nullopt;
    }
    const sf::Joystick::Axis axis = event.joystickMove.axis;
    float position = event.joystickMove.position;
    if (axis == sf::Joystick::PovY) {
        // Pushed up reads negative, as the sticks do.
        position = -hatUpPositive(position);
    }
    const int side = position < -kPushed ? -1 : position > kPushed ? 1 : 0;
    int& last = side_[static_cast<std::size_t>(axis)];
    const bool pushed = side != 0 && side != last;
    last = side;
    if (!pushed) {
        return std::nullopt;
    }
    switch (axis) {
    case sf::Joystick::X:
    case sf::Joystick::U:
    case sf::Joystick::PovX:
        return side < 0 ? K::Left : K::Right;
    case sf::Joystick::Y:
    case sf::Joystick::V:
    case sf::Joystick::PovY:
        return side < 0 ? K::Up : K::Down;
    default:
        return std::nullopt;
    }
}

} // namespace Torv
