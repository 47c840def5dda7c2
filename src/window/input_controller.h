// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Once a frame: empties the window's event queue (closing it on a close request or
// Escape) and turns the keyboard and the one game pad in use into ActionFlags. The frame
// loop of a game calls update() and reads `flags`. The mapping itself is a pure
// function over a snapshot of the held state, so tests can feed it.
#include "game/action_flags.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Window.hpp>

#include <array>
#include <vector>

namespace Torv {

// Everything the mapping looks at in one frame.
struct InputSnapshot {
    // Keyboard, read only while the game window has the focus.
    bool left = false, right = false, up = false, down = false; // A/D/W/S or the arrows
    bool keyE = false, keyF = false, keyG = false, keyC = false;
    // Pad, already normalised so that every input pushed up is positive on PovY and
    // negative on Y and V. Axes run from -100 to 100.
    bool padConnected = false;
    float povX = 0.f, povY = 0.f, x = 0.f, y = 0.f, u = 0.f, v = 0.f;
    // Every button of the pad; 0 fire, 1 give up, 2 water, 3 stone, the rest unused.
    std::array<bool, sf::Joystick::ButtonCount> buttons{};
};

ActionFlags mapInput(const InputSnapshot& input);

// The pad's hat as SFML reports it on this platform, turned so that up is positive.
float hatUpPositive(float rawPovY);

// One pad's axes and buttons as SFML reports them on this platform, before any turning.
struct PadReading {
    float povX = 0.f, povY = 0.f, x = 0.f, y = 0.f, u = 0.f, v = 0.f;
    std::array<bool, sf::Joystick::ButtonCount> buttons{};
};
// Puts a pad's readings into the snapshot the way the mapping wants them (hat up positive).
void takePadReading(const PadReading& raw, InputSnapshot& held);

// Whether this event asks the game to close its window: the close button or Escape.
bool requestsClose(const sf::Event& event);

// One frame of input from the events polled and the held state read after them.
// A close request does not cut the frame short: the held bits are still reported.
struct FrameInput {
    ActionFlags flags = 0;
    bool close = false;
};
FrameInput readFrame(const std::vector<sf::Event>& events, const InputSnapshot& held);

// The first connected pad among indices 0..7, or -1.
int findFirstPad();

// Which pad to read this frame: `current` while it stays connected, else the first
// connected one (a pad plugged in late, or another when the one in use is unplugged),
// else -1.
using PadsConnected = std::array<bool, sf::Joystick::Count>;
int choosePad(int current, const PadsConnected& connected);

class InputController {
public:
    InputController(sf::Window& window, int joystick);

    void update();

    sf::Window* window;
    int joystick; // the pad in use, or -1; chosen anew each frame by choosePad

    ActionFlags flags = 0;
};

} // namespace Torv
