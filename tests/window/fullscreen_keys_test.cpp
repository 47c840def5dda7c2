// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that toggle full screen: which events belong to a toggle (and so never
// pass the title card or reach the game) and which press toggles.
#include "window/game_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using K = sf::Keyboard;

// The modifiers follow the key code in the order alt, control, shift, system, so alt is the one
// that can vary here. It says whether Alt was held at the moment of the event, which is a
// different thing from the event being about an Alt key itself.
sf::Event key(sf::Event::EventType type, K::Key code, bool alt = false) {
    sf::Event event;
    event.type = type;
    event.key = sf::Event::KeyEvent{code, alt, false, false, false};
    return event;
}
sf::Event press(K::Key code, bool alt = false) {
    return key(sf::Event::KeyPressed, code, alt);
}
sf::Event release(K::Key code, bool alt = false) {
    return key(sf::Event::KeyReleased, code, alt);
}

// One event with the two answers expected for it: taken is what take() returns, toggles is what it
// leaves in its second argument. They differ on releases: letting F11 go is taken but toggles
// nothing.
struct Step {
    sf::Event event;
    bool taken;
    bool toggles;
};

// One FullscreenKeys lives through all the steps of a script, so a step can depend on the ones
// before it, and each call starts with a fresh one. The order of the steps is therefore part of
// the case.
void play(const std::string& name, const std::vector<Step>& steps) {
    FullscreenKeys keys;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Starts as true so that take() has to write false itself; an argument left untouched
        // would fail every step that expects no toggle.
        bool toggle = true;
        EXPECT_EQ(keys.take(steps[i].event, toggle), steps[i].taken) << name << ", step " << i;
        EXPECT_EQ(toggle, steps[i].toggles) << name << ", step " << i;
    }
}

TEST(FullscreenKeys, TogglePressesAndTheirReleasesAreTakenOtherKeysPassThrough) {
    sf::Event closed;
    closed.type = sf::Event::Closed;
    sf::Event padRelease;
    padRelease.type = sf::Event::JoystickButtonReleased;
    padRelease.joystickButton = {0, 0};

    play("F11 twice", {{press(K::F11), true, true},
                       {release(K::F11), true, false},
                       {press(K::F11), true, true},
                       {release(K::F11), true, false}});
    play("a lone F11 release", {{release(K::F11), true, false}});
    play("Alt+Enter, Enter up first", {{press(K::LAlt), false, false},
                                       {press(K::Enter, true), true, true},
                                       {release(K::Enter, true), true, false},
                                       {release(K::LAlt), true, false}});
    // The Enter release comes without the alt flag, exactly like the release in the Enter-alone
    // script below, yet here it must be taken. The event can't tell the two apart, so the keys
    // have to remember the chord.
    play("Alt+Enter, Alt up first", {{press(K::RAlt), false, false},
                                     {press(K::Enter, true), true, true},
                                     {release(K::RAlt), true, false},
                                     {release(K::Enter), true, false}});
    play("Enter alone is a key like any other", {{press(K::Enter), false, false}, {release(K::Enter), false, false}});
    play("Alt alone is a key like any other", {{press(K::LAlt), false, false}, {release(K::LAlt), false, false}});
    // No Alt press comes first, so the alt flag on the Enter press is enough to toggle. Once both
    // keys are up the chord must be forgotten: the same Alt release is taken at the third step and
    // passes at the fifth.
    play("after a chord, the next Alt and Enter are ordinary again", {{press(K::Enter, true), true, true},
                                                                      {release(K::Enter, true), true, false},
                                                                      {release(K::LAlt), true, false},
                                                                      {press(K::LAlt), false, false},
                                                                      {release(K::LAlt), false, false},
                                                                      {press(K::Enter), false, false},
                                                                      {release(K::Enter), false, false}});
    play("game keys and other events", {{press(K::E), false, false},
                                        {release(K::E), false, false},
                                        {press(K::Escape), false, false},
                                        {press(K::F10), false, false},
                                        {release(K::F12), false, false},
                                        {closed, false, false},
                                        {padRelease, false, false}});
}

} // namespace
