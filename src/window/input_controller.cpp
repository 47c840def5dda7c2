// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input_controller.h"
#include "window/game_window.h"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

namespace Torv {

namespace {

constexpr float kAxisThreshold = 20.f;

void readPad(int joystick, InputSnapshot& held) {
    PadReading raw;
    raw.povX = sf::Joystick::getAxisPosition(joystick, sf::Joystick::PovX);
    raw.povY = sf::Joystick::getAxisPosition(joystick, sf::Joystick::PovY);
    raw.x = sf::Joystick::getAxisPosition(joystick, sf::Joystick::X);
    raw.y = sf::Joystick::getAxisPosition(joystick, sf::Joystick::Y);
    raw.u = sf::Joystick::getAxisPosition(joystick, sf::Joystick::U);
    raw.v = sf::Joystick::getAxisPosition(joystick, sf::Joystick::V);
    for (unsigned button = 0; button < raw.buttons.size(); ++button) {
        raw.buttons[button] = sf::Joystick::isButtonPressed(joystick, button);
    }
    takePadReading(raw, held);
}

// The keys, each with the part of the snapshot it sets: W A S D or the arrows walk,
// E casts fire, F water, G stone, and C gives up.
struct KeyBinding {
    bool InputSnapshot::*held;
    sf::Keyboard::Key key;
    sf::Keyboard::Key alternative; // sf::Keyboard::Unknown when there is none
};
constexpr KeyBinding kKeys[] = {
    {&InputSnapshot::left, sf::Keyboard::A, sf::Keyboard::Left},
    {&InputSnapshot::right, sf::Keyboard::D, sf::Keyboard::Right},
    {&InputSnapshot::up, sf::Keyboard::W, sf::Keyboard::Up},
    {&InputSnapshot::down, sf::Keyboard::S, sf::Keyboard::Down},
    {&InputSnapshot::keyE, sf::Keyboard::E, sf::Keyboard::Unknown},
    {&InputSnapshot::keyF, sf::Keyboard::F, sf::Keyboard::Unknown},
    {&InputSnapshot::keyG, sf::Keyboard::G, sf::Keyboard::Unknown},
    {&InputSnapshot::keyC, sf::Keyboard::C, sf::Keyboard::Unknown},
};

// The actions that a pad button or a key gives: the button's number and the key's part
// of the snapshot.
struct ButtonBinding {
    ActionFlags action;
    unsigned padButton;
    bool InputSnapshot::*key;
};
constexpr ButtonBinding kButtons[] = {
    {Action::CastFire, 0, &InputSnapshot::keyE},
    {Action::CastWater, 2, &InputSnapshot::keyF},
    {Action::CastStone, 3, &InputSnapshot::keyG},
    {Action::GiveUp, 1, &InputSnapshot::keyC},
};
PadsConnected connectedPads() {
    PadsConnected connected{};
    for (unsigned index = 0; index < connected.size(); ++index) {
        connected[index] = sf::Joystick::isConnected(index);
    }
    return connected;
}

void readKeyboard(InputSnapshot& held) {
    using K = sf::Keyboard;
    for (const KeyBinding& binding : kKeys) {
        held.*binding.held =
            K::isKeyPressed(binding.key) || (binding.alternative != K::Unknown && K::isKeyPressed(binding.alternative));
    }
}

} // namespace

float hatUpPositive(float rawPovY) {
#if defined(__linux__)
    // SFML 2.5 on Linux passes the hat's evdev value through unchanged, which is
    // negative when pushed up; on Windows it is positive when pushed up. The walking
    // rule adds the hat to the negated sticks, so it needs the hat up to be positive.
    return -rawPovY;
#else
    return rawPovY;
#endif
}

void takePadReading(const PadReading& raw, InputSnapshot& held) {
    held.padConnected = true;
    held.povX = raw.povX;
    held.povY = hatUpPositive(raw.povY);
    held.x = raw.x;
    held.y = raw.y;
    held.u = raw.u;
    held.v = raw.v;
    held.buttons = raw.buttons;
}

ActionFlags mapInput(const InputSnapshot& input) {
    bool padLeft = false, padRight = false, padUp = false, padDown = false;
    if (input.padConnected) {
        const float horizontal = input.povX + input.x + input.u;
        if (horizontal < -kAxisThreshold) {
            padLeft = true;
        } else if (horizontal > kAxisThreshold) {
            padRight = true;
        }
        const float vertical = input.povY - input.y - input.v;
        if (vertical < -kAxisThreshold) {
            padDown = true;
        } else if (vertical > kAxisThreshold) {
            padUp = true;
        }
    }
    ActionFlags flags = 0;
    if (input.left || padLeft) {
        flags |= Action::MoveLeft;
    }
    if (input.right || padRight) {
        flags |= Action::MoveRight;
    }
    if (input.up || padUp) {
        flags |= Action::MoveUp;
    }
    if (input.down || padDown) {
        flags |= Action::MoveDown;
    }
    for (const ButtonBinding& binding : kButtons) {
        if (input.*binding.key || (input.padConnected && input.buttons[binding.padButton])) {
            flags |= binding.action;
        }
    }
    return flags;
}

bool requestsClose(const sf::Event& event) {
    return event.type == sf::Event::Closed ||
           (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape);
}

FrameInput readFrame(const std::vector<sf::Event>& events, const InputSnapshot& held) {
    FrameInput frame;
    for (const sf::Event& event : events) {
        frame.close = frame.close || requestsClose(event);
    }
    frame.flags = mapInput(held);
    return frame;
}

int choosePad(int current, const PadsConnected& connected) {
    if (current >= 0 && current < static_cast<int>(connected.size()) && connected[current]) {
        return current;
    }
    for (std::size_t index = 0; index < connected.size(); ++index) {
        if (connected[index]) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int findFirstPad() {
    return choosePad(-1, connectedPads());
}

InputController::InputController(sf::Window& window, int joystick) : window(&window), joystick(joystick) {}

void InputController::update() {
    flags = 0;
    InputSnapshot held;
    // The pad is read before the events, the keyboard after them, as the frame has
    // always done. An unplugged pad is let go at once, so nothing it held stays held.
    joystick = choosePad(joystick, connectedPads());
    if (joystick != -1) {
        readPad(joystick, held);
    }

    std::vector<sf::Event> events;
    sf::Event event;
    while (pollGameEvent(*window, event)) {
        events.push_back(event);
    }

    // Keys typed into another program must not move the hero or spend his charges.
    // The focus is asked before any close: a closed window has no focus, and the
    // frame in which Escape is pressed still reports the keys held in it.
    if (window->hasFocus()) {
        readKeyboard(held);
    }
    const FrameInput frame = readFrame(events, held);
    if (frame.close) {
        window->close();
    }
    closeIfSignalled(*window);
    flags = frame.flags;
}

} // namespace Torv
