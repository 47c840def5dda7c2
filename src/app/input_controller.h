#pragma once
// Once a frame: empties the window's event queue (closing it on a close request or
// Escape) and turns the keyboard and the one game pad into ActionFlags.
// The mapping itself is a pure function over a snapshot, so tests can feed it.
#include "app/action_flags.h"

#include <SFML/Window/Window.hpp>

namespace Torv {

// Everything the mapping looks at in one frame.
struct InputSnapshot {
    // Keyboard (read only while the window has the focus).
    bool left = false, right = false, up = false, down = false; // A/D/W/S or the arrows
    bool keyE = false, keyF = false, keyG = false, keyC = false;
    // Pad, already normalised so that the hat pushed up is positive PovY.
    bool padConnected = false;
    float povX = 0.f, povY = 0.f, x = 0.f, y = 0.f, u = 0.f, v = 0.f;
    bool buttons[4] = {false, false, false, false};
};

ActionFlags mapInput(const InputSnapshot& input);

// The first connected pad among indices 0..7, or -1.
int findFirstPad();

class InputController {
public:
    InputController(sf::Window& window, int joystick);

    void update();

    sf::Window* window;
    int joystick;
    ActionFlags flags = 0;
};

} // namespace Torv
