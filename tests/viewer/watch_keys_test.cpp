// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's keys as the window reports them on different layouts (what SFML gives
// on X11, seen with xdotool on a US, a German and a French map): +, - and . act by the
// character typed, from whatever key and the keypad, once for each press however the
// window reports it; the keys that type nothing act by the key; a held key repeats.
#include "viewer/watch_keys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Torv;
using K = sf::Keyboard;
using C = WatchCommand;

sf::Event down(K::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event up(K::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    event.key.code = key;
    return event;
}

sf::Event typed(sf::Uint32 character) {
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = character;
    return event;
}

TEST(WatchKeys, EachPressActsOnceByTheCharacterItTypesOrByTheKey) {
    struct Case {
        const char* what;
        std::vector<sf::Event> events;
        std::vector<WatchCommand> commands;
    };
    const std::vector<Case> cases = {
        {"+ on a US layout: Shift and =", {down(K::LShift), down(K::Equal), typed('+'), up(K::Equal)}, {C::Faster}},
        {"= alone, the + key unshifted", {down(K::Equal), typed('='), up(K::Equal)}, {C::Faster}},
        {"+ on a German layout: a key SFML does not name", {down(K::Unknown), typed('+')}, {C::Faster}},
        {"the keypad's +", {down(K::Add), typed('+'), up(K::Add)}, {C::Faster}},
        {"the keypad's -", {down(K::Subtract), typed('-')}, {C::Slower}},
        {"-", {down(K::Hyphen), typed('-')}, {C::Slower}},
        {". on a French layout: Shift and ;", {down(K::LShift), down(K::SemiColon), typed('.')}, {C::Step}},
        {". on a US layout", {down(K::Period), typed('.')}, {C::Step}},
        {"the keypad's decimal point with Num Lock", {down(K::Unknown), typed('.')}, {C::Step}},
        {"; on a French layout types ,", {down(K::SemiColon), typed(',')}, {}},
        {"a held + repeats, once a repeat",
         {down(K::Unknown), typed('+'), down(K::Unknown), typed('+'), down(K::Unknown), typed('+')},
         {C::Faster, C::Faster, C::Faster}},
        {"Space types a space but acts by the key", {down(K::Space), typed(' ')}, {C::Pause}},
        {"keys that type nothing",
         {down(K::Left), down(K::Right), down(K::Home), down(K::PageUp), down(K::PageDown), down(K::Escape)},
         {C::Back, C::Forward, C::GameStart, C::PreviousGame, C::NextGame, C::Quit}},
        {"H, h and ?",
         {down(K::H), typed('H'), down(K::H), typed('h'), down(K::Slash), typed('?')},
         {C::Help, C::Help, C::Help}},
        {"I and i", {down(K::I), typed('I'), down(K::I), typed('i')}, {C::Actions, C::Actions}},
        {"[ and ] on a US layout, E and e",
         {down(K::LBracket), typed('['), down(K::RBracket), typed(']'), down(K::E), typed('E'), down(K::E), typed('e')},
         {C::MarkStart, C::MarkEnd, C::Export, C::Export}},
        {"[ and ] on a German layout: AltGr and 8, 9",
         {down(K::RAlt), down(K::Num8), typed('['), down(K::Num9), typed(']')},
         {C::MarkStart, C::MarkEnd}},
        {"Control and H types a control character", {down(K::LControl), down(K::H), typed(8)}, {}},
        {"a character no key was seen to type", {typed('+')}, {}},
        {"a key that types two characters acts once", {down(K::Unknown), typed('+'), typed('+')}, {C::Faster}},
        {"the game's own keys", {down(K::X), typed('x'), down(K::Enter), typed('\r')}, {}},
    };
    for (const Case& c : cases) {
        WatchKeys keys;
        std::vector<WatchCommand> commands;
        for (const sf::Event& event : c.events) {
            const WatchKey key = keys.read(event);
            if (key.command != C::None) {
                commands.push_back(key.command);
            }
        }
        EXPECT_EQ(commands, c.commands) << c.what;
    }
}

// What closes the help or stops a jump: a key going down, not Shift on its way to a
// character; and the character of that press is not taken after it.
TEST(WatchKeys, APressUsedUpOtherwiseTypesNothing) {
    WatchKeys keys;
    EXPECT_FALSE(keys.read(down(K::LShift)).pressed);
    EXPECT_FALSE(keys.read(down(K::RAlt)).pressed);
    const WatchKey semicolon = keys.read(down(K::SemiColon));
    EXPECT_TRUE(semicolon.pressed);
    EXPECT_EQ(semicolon.command, C::None);
    keys.finishPress();
    EXPECT_EQ(keys.read(typed('.')).command, C::None);
    // The next press acts again.
    EXPECT_TRUE(keys.read(down(K::SemiColon)).pressed);
    EXPECT_EQ(keys.read(typed('.')).command, C::Step);
}

} // namespace
