// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_keys.h"

namespace Torv {

namespace {

bool isModifier(sf::Keyboard::Key key) {
    switch (key) {
    case sf::Keyboard::LShift:
    case sf::Keyboard::RShift:
    case sf::Keyboard::LControl:
    case sf::Keyboard::RControl:
    case sf::Keyboard::LAlt:
    case sf::Keyboard::RAlt:
    case sf::Keyboard::LSystem:
    case sf::Keyboard::RSystem:
        return true;
    default:
        return false;
    }
}

WatchCommand byKey(sf::Keyboard::Key key) {
    switch (key) {
    case sf::Keyboard::Escape:
        return WatchCommand::Quit;
    case sf::Keyboard::Space:
        return WatchCommand::Pause;
    case sf::Keyboard::Left:
        return WatchCommand::Back;
    case sf::Keyboard::Right:
        return WatchCommand::Forward;
    case sf::Keyboard::PageUp:
        return WatchCommand::PreviousGame;
    case sf::Keyboard::Home:
        return WatchCommand::GameStart;
    case sf::Keyboard::PageDown:
        return WatchCommand::NextGame;
    default:
        return WatchCommand::None;
    }
}

WatchCommand byCharacter(sf::Uint32 character) {
    switch (character) {
    case '+':
    case '=': // the + key unshifted on many layouts, as the viewer always took it
        return WatchCommand::Faster;
    case '-':
        return WatchCommand::Slower;
    case '.':
        return WatchCommand::Step;
    case 'h':
    case 'H':
    case '?':
        return WatchCommand::Help;
    case 'i':
    case 'I':
        return WatchCommand::Actions;
    case '[':
        return WatchCommand::MarkStart;
    case ']':
        return WatchCommand::MarkEnd;
    case 'e':
    case 'E':
        return WatchCommand::Export;
    default:
        return WatchCommand::None;
    }
}

} // namespace

WatchKey WatchKeys::read(const sf::Event& event) {
    WatchKey key;
    if (event.type == sf::Event::KeyPressed) {
        if (isModifier(event.key.code)) {
            return key;
        }
        // The keypad's + and - and every key that types come here first, their
        // character right after: the character acts, unless the key has done so.
        key.pressed = true;
        key.command = byKey(event.key.code);
        pressDone_ = key.command != WatchCommand::None;
        return key;
    }
    if (event.type == sf::Event::TextEntered && !pressDone_) {
        key.command = byCharacter(event.text.unicode);
        // A key that types more than one character (an input method's) acts once.
        pressDone_ = true;
    }
    return key;
}

} // namespace Torv
