// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's keys, read from the window's events for WatchDriver. The keys named by
// what they type (+, -, ., H, ?, I, [, ], E) are taken from the character the key types, so
// they work on any keyboard layout and from the keypad; the others (Space, the arrows,
// Page Up and Down, Home, Escape) by the key itself. One press of a key acts once,
// though the window reports it twice when it types a character.
#include <SFML/Window/Event.hpp>

namespace Torv {

enum class WatchCommand {
    None,
    Quit,
    Pause,
    Step,
    Faster,
    Slower,
    Back,
    Forward,
    PreviousGame,
    GameStart,
    NextGame,
    Help,
    Actions,
    MarkStart,
    MarkEnd,
    Export,
};

struct WatchKey {
    // A key went down (not a modifier alone): what closes the help or stops a jump.
    bool pressed = false;
    WatchCommand command = WatchCommand::None;
};

class WatchKeys {
public:
    WatchKey read(const sf::Event& event);
    // The press just read has done all it does: the character it types is not taken.
    void finishPress() { pressDone_ = true; }

private:
    // Whether the press under way has acted, or was used up otherwise.
    bool pressDone_ = true;
};

} // namespace Torv
