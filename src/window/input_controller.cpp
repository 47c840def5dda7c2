// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input_controller.h"
#include "window/game_window.h"
#include "window/key_names.h"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <iterator>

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

// The bindings: each action with its name in the settings, its name for the player, its
// default key, the key that does it whatever the player chose (the arrows walk, Pause
// pauses), and the part of the snapshot it sets (pausing is no held action).
struct KeyBinding {
    BoundAction action;
    const char* setting;
    const char* label;
    sf::Keyboard::Key defaultKey;
    sf::Keyboard::Key fixed; // sf::Keyboard::Unknown when there is none
    bool InputSnapshot::*held;
};
constexpr KeyBinding kKeys[] = {
    {BoundAction::WalkUp, "walk_up", "walk up", sf::Keyboard::W, sf::Keyboard::Up, &InputSnapshot::up},
    {BoundAction::WalkDown, "walk_down", "walk down", sf::Keyboard::S, sf::Keyboard::Down, &InputSnapshot::down},
    {BoundAction::WalkLeft, "walk_left", "walk left", sf::Keyboard::A, sf::Keyboard::Left, &InputSnapshot::left},
    {BoundAction::WalkRight, "walk_right", "walk right", sf::Keyboard::D, sf::Keyboard::Right, &InputSnapshot::right},
    {BoundAction::Fire, "fire", "fire spell", sf::Keyboard::E, sf::Keyboard::Unknown, &InputSnapshot::fire},
    {BoundAction::Water, "water", "water spell", sf::Keyboard::F, sf::Keyboard::Unknown, &InputSnapshot::water},
    {BoundAction::Stone, "stone", "stone spell", sf::Keyboard::G, sf::Keyboard::Unknown, &InputSnapshot::stone},
    {BoundAction::GiveUp, "give_up", "give up", sf::Keyboard::C, sf::Keyboard::Unknown, &InputSnapshot::giveUp},
    {BoundAction::Pause, "pause", "pause", sf::Keyboard::P, sf::Keyboard::Pause, nullptr},
};
static_assert(std::size(kKeys) == kBoundActions);

const KeyBinding& bindingOf(BoundAction action) {
    return kKeys[static_cast<std::size_t>(action)];
}

// The actions that a pad button or a key gives: the button's number and the key's part
// of the snapshot.
struct ButtonBinding {
    ActionFlags action;
    unsigned padButton;
    bool InputSnapshot::*key;
};
constexpr ButtonBinding kButtons[] = {
    {Action::CastFire, 0, &InputSnapshot::fire},
    {Action::CastWater, 2, &InputSnapshot::water},
    {Action::CastStone, 3, &InputSnapshot::stone},
    {Action::GiveUp, 1, &InputSnapshot::giveUp},
};
PadsConnected connectedPads() {
    PadsConnected connected{};
    for (unsigned index = 0; index < connected.size(); ++index) {
        connected[index] = sf::Joystick::isConnected(index);
    }
    return connected;
}

void readKeyboard(InputSnapshot& held, const KeyBindings& keys) {
    using K = sf::Keyboard;
    for (const KeyBinding& binding : kKeys) {
        if (binding.held) {
            const K::Key key = keys[static_cast<std::size_t>(binding.action)];
            held.*binding.held = (key != K::Unknown && K::isKeyPressed(key)) ||
                                 (binding.fixed != K::Unknown && K::isKeyPressed(binding.fixed));
        }
    }
}

} // namespace

KeyBindings defaultKeys() {
    KeyBindings keys{};
    for (const KeyBinding& binding : kKeys) {
        keys[static_cast<std::size_t>(binding.action)] = binding.defaultKey;
    }
    return keys;
}

const char* actionSettingName(BoundAction action) {
    return bindingOf(action).setting;
}

const char* actionLabel(BoundAction action) {
    return bindingOf(action).label;
}

std::string keyRefusal(const KeyBindings& keys, BoundAction action, sf::Keyboard::Key key) {
    using K = sf::Keyboard;
    const std::string name = keyName(key);
    if (key == K::Unknown) {
        return "that key has no name here";
    }
    if (key == K::Escape) {
        return "Escape quits the game";
    }
    if (key == K::F11) {
        return "F11 switches full screen";
    }
    if (key == kMuteKey) {
        return name + " mutes the sound";
    }
    for (const KeyBinding& binding : kKeys) {
        if (binding.fixed == key && binding.action != action) {
            return name + " always does " + binding.label;
        }
    }
    for (const KeyBinding& binding : kKeys) {
        if (binding.action != action && keys[static_cast<std::size_t>(binding.action)] == key) {
            return name + " is already the key of " + binding.label;
        }
    }
    return {};
}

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

bool requestsPause(const sf::Event& event, const KeyBindings& keys) {
    if (event.type == sf::Event::JoystickButtonPressed) {
        return event.joystickButton.button == kPadStartButton;
    }
    return event.type == sf::Event::KeyPressed &&
           (event.key.code == keys[static_cast<std::size_t>(BoundAction::Pause)] ||
            event.key.code == bindingOf(BoundAction::Pause).fixed);
}

FrameInput readFrame(const std::vector<sf::Event>& events, const InputSnapshot& held, const KeyBindings& keys) {
    FrameInput frame;
    for (const sf::Event& event : events) {
        frame.close = frame.close || requestsClose(event);
        frame.pause = frame.pause || requestsPause(event, keys);
        frame.focusLost = frame.focusLost || event.type == sf::Event::LostFocus;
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
        readKeyboard(held, keys);
    }
    const FrameInput frame = readFrame(events, held, keys);
    if (frame.close) {
        window->close();
    }
    closeIfSignalled(*window);
    flags = frame.flags;
    pauseAsked = frame.pause;
    focusLost = frame.focusLost;
}

} // namespace Torv
