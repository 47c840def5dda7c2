#include "app/input_controller.h"
#include "app/game_window.h"

#include "platform/shutdown_signals.h"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

namespace Torv {

namespace {

constexpr float kAxisThreshold = 20.f;

void readPad(int joystick, InputSnapshot& held) {
    held.padConnected = true;
    held.povX = sf::Joystick::getAxisPosition(joystick, sf::Joystick::PovX);
    held.povY = hatUpPositive(sf::Joystick::getAxisPosition(joystick, sf::Joystick::PovY));
    held.x = sf::Joystick::getAxisPosition(joystick, sf::Joystick::X);
    held.y = sf::Joystick::getAxisPosition(joystick, sf::Joystick::Y);
    held.u = sf::Joystick::getAxisPosition(joystick, sf::Joystick::U);
    held.v = sf::Joystick::getAxisPosition(joystick, sf::Joystick::V);
    for (unsigned button = 0; button < held.buttons.size(); ++button) {
        held.buttons[button] = sf::Joystick::isButtonPressed(joystick, button);
    }
}

PadsConnected connectedPads() {
    PadsConnected connected{};
    for (unsigned index = 0; index < connected.size(); ++index) {
        connected[index] = sf::Joystick::isConnected(index);
    }
    return connected;
}

void readKeyboard(InputSnapshot& held) {
    using K = sf::Keyboard;
    held.left = K::isKeyPressed(K::A) || K::isKeyPressed(K::Left);
    held.right = K::isKeyPressed(K::D) || K::isKeyPressed(K::Right);
    held.up = K::isKeyPressed(K::W) || K::isKeyPressed(K::Up);
    held.down = K::isKeyPressed(K::S) || K::isKeyPressed(K::Down);
    held.keyE = K::isKeyPressed(K::E);
    held.keyF = K::isKeyPressed(K::F);
    held.keyG = K::isKeyPressed(K::G);
    held.keyC = K::isKeyPressed(K::C);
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
    const auto& b = input.buttons;
    const bool pad = input.padConnected;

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
    if (input.keyE || (pad && b[0])) {
        flags |= Action::CastFire;
    }
    if (input.keyF || (pad && b[2])) {
        flags |= Action::CastWater;
    }
    if (input.keyG || (pad && b[3])) {
        flags |= Action::CastStone;
    }
    if (input.keyC || (pad && b[1])) {
        flags |= Action::GiveUp;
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
