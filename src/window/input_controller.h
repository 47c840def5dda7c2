// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Once a frame: empties the window's event queue (closing it on a close request or
// Escape, noting a pause asked for or the focus lost) and turns the keyboard and the
// one game pad in use into ActionFlags. The frame loop of a game calls update() and
// reads `flags`. The mapping itself is a pure function over a snapshot of the held
// state, so tests can feed it. The keys are the player's own: the table of bindings
// here gives each action its default key and its name in the settings.
#include "game/action_flags.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Window.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace Torv {

// The actions a player may give keys of their own, in the order the options card and
// the settings file list them.
enum class BoundAction { WalkUp, WalkDown, WalkLeft, WalkRight, Fire, Water, Stone, GiveUp, Pause, Count };
constexpr std::size_t kBoundActions = static_cast<std::size_t>(BoundAction::Count);

// The key of each action, indexed by BoundAction. The arrows walk and the Pause key
// pauses besides, whatever the player chose.
using KeyBindings = std::array<sf::Keyboard::Key, kBoundActions>;

// W S A D, E F G, C and P.
KeyBindings defaultKeys();
// The action's name in the settings file after "key.": "walk_up", "fire", "give_up".
const char* actionSettingName(BoundAction action);
// The action as the options card and the messages name it: "walk up", "fire spell".
const char* actionLabel(BoundAction action);

// M mutes the music and the sounds wherever the game is; no action may take it.
constexpr sf::Keyboard::Key kMuteKey = sf::Keyboard::M;

// Why `key` cannot become `action`'s key with the others as in `keys`, in a short line
// ("W is already the key of walk up"); empty when it can. Escape, the full-screen key and
// the mute key are never an action's, an arrow only its own walk's, Pause only pause's.
std::string keyRefusal(const KeyBindings& keys, BoundAction action, sf::Keyboard::Key key);

// Everything the mapping looks at in one frame.
struct InputSnapshot {
    // Keyboard, read only while the game window has the focus: each action's key,
    // or for walking its arrow.
    bool left = false, right = false, up = false, down = false;
    bool fire = false, water = false, stone = false, giveUp = false;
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

// The pad's Start button on common pads: it pauses and plays on as the pause key does.
constexpr unsigned kPadStartButton = 7;

// Whether this event asks to pause (or to play on): the pause key of `keys`, Pause, or
// the pad's Start button.
bool requestsPause(const sf::Event& event, const KeyBindings& keys);

// One frame of input from the events polled and the held state read after them.
// A close request does not cut the frame short: the held bits are still reported.
struct FrameInput {
    ActionFlags flags = 0;
    bool close = false;
    bool pause = false;     // the pause key went down
    bool focusLost = false; // the window lost the focus to another one
};
FrameInput readFrame(const std::vector<sf::Event>& events, const InputSnapshot& held, const KeyBindings& keys);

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
    KeyBindings keys = defaultKeys();

    ActionFlags flags = 0;
    // Of the last update: the pause key went down, the window lost the focus.
    bool pauseAsked = false;
    bool focusLost = false;
};

} // namespace Torv
