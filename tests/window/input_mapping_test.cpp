// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Torv;

// A case changes a snapshot through hold and names the whole flags word that must come out, not
// just the bit of interest.
struct MappingCase {
    std::string name;
    std::function<void(InputSnapshot&)> hold;
    ActionFlags expected;
};

// A connected pad at rest. Cases for axes and buttons have to start from it, because mapInput
// leaves pad values out while padConnected is false.
InputSnapshot withPad() {
    InputSnapshot input;
    input.padConnected = true;
    return input;
}

// Each case works on its own copy of base, so what one holds doesn't leak into the next. The flags
// are compared for equality, so a stray extra bit fails a case just as a missing one does.
void runCases(const std::vector<MappingCase>& cases, InputSnapshot base) {
    for (const MappingCase& c : cases) {
        InputSnapshot input = base;
        c.hold(input);
        EXPECT_EQ(mapInput(input), c.expected) << c.name;
    }
}

TEST(InputMapping, NothingHeldGivesNoBits) {
    EXPECT_EQ(mapInput(InputSnapshot{}), 0u);
    EXPECT_EQ(mapInput(withPad()), 0u);
}

// The last case holds two opposite keys: both bits are reported, and mapInput doesn't cancel them.
// Opposite pad axes behave differently, since they are summed before a direction is chosen.
TEST(InputMapping, EveryKeyboardSourceSetsItsOwnBitOnly) {
    runCases(
        {
            {"left", [](InputSnapshot& i) { i.left = true; }, Action::MoveLeft},
            {"right", [](InputSnapshot& i) { i.right = true; }, Action::MoveRight},
            {"up", [](InputSnapshot& i) { i.up = true; }, Action::MoveUp},
            {"down", [](InputSnapshot& i) { i.down = true; }, Action::MoveDown},
            {"fire", [](InputSnapshot& i) { i.fire = true; }, Action::CastFire},
            {"water", [](InputSnapshot& i) { i.water = true; }, Action::CastWater},
            {"stone", [](InputSnapshot& i) { i.stone = true; }, Action::CastStone},
            {"give up", [](InputSnapshot& i) { i.giveUp = true; }, Action::GiveUp},
            {"left and right together", [](InputSnapshot& i) { i.left = i.right = true; },
             Action::MoveLeft | Action::MoveRight},
        },
        InputSnapshot{});
}

// The vertical signs differ by source: a positive povY is up, while a positive y or v is down. In
// the sum that picks the direction, the hat therefore has to count against the sticks' sign.
TEST(InputMapping, EveryPadSourceSetsItsOwnBitOnly) {
    runCases(
        {
            {"hat left", [](InputSnapshot& i) { i.povX = -100.f; }, Action::MoveLeft},
            {"hat right", [](InputSnapshot& i) { i.povX = 100.f; }, Action::MoveRight},
            {"hat up", [](InputSnapshot& i) { i.povY = 100.f; }, Action::MoveUp},
            {"hat down", [](InputSnapshot& i) { i.povY = -100.f; }, Action::MoveDown},
            {"stick X left", [](InputSnapshot& i) { i.x = -100.f; }, Action::MoveLeft},
            {"stick U right", [](InputSnapshot& i) { i.u = 100.f; }, Action::MoveRight},
            {"stick Y pushed up", [](InputSnapshot& i) { i.y = -100.f; }, Action::MoveUp},
            {"stick V pushed down", [](InputSnapshot& i) { i.v = 100.f; }, Action::MoveDown},
            {"button 0", [](InputSnapshot& i) { i.buttons[0] = true; }, Action::CastFire},
            {"button 1", [](InputSnapshot& i) { i.buttons[1] = true; }, Action::GiveUp},
            {"button 2", [](InputSnapshot& i) { i.buttons[2] = true; }, Action::CastWater},
            {"button 3", [](InputSnapshot& i) { i.buttons[3] = true; }, Action::CastStone},
        },
        withPad());
}

TEST(InputMapping, PadButtonsBeyondThreeDoNothing) {
    InputSnapshot input = withPad();
    // Starts at 4 because buttons 0 to 3 have actions of their own, and runs to the array's size
    // so that the rest are held together.
    for (std::size_t button = 4; button < input.buttons.size(); ++button) {
        input.buttons[button] = true;
    }
    EXPECT_EQ(mapInput(input), 0u);
}

// Hat and both sticks are added per direction, and the limit itself doesn't count: 15 + 10 = 25
// walks right, 10 + 10 = 20 does nothing. Hat left with the stick at 15 gives -100 + 15 = -85,
// still left, and a full stick against a full hat gives 0. Vertically, hat up 100 against stick
// down 50 leaves 50 upwards.
TEST(InputMapping, AxesCountOnlyWhenTheirSumPassesTwenty) {
    runCases(
        {
            {"X 15 and U 10 make 25", [](InputSnapshot& i) { i.x = 15.f, i.u = 10.f; }, Action::MoveRight},
            {"X 10 and U 10 make exactly 20", [](InputSnapshot& i) { i.x = 10.f, i.u = 10.f; }, 0u},
            {"X -20 alone", [](InputSnapshot& i) { i.x = -20.f; }, 0u},
            {"X -20.5 alone", [](InputSnapshot& i) { i.x = -20.5f; }, Action::MoveLeft},
            {"stick X 15 and hat left", [](InputSnapshot& i) { i.x = 15.f, i.povX = -100.f; }, Action::MoveLeft},
            {"hat right cancelled by stick", [](InputSnapshot& i) { i.povX = 100.f, i.x = -100.f; }, 0u},
            {"Y -10 and V -10 make exactly 20 up", [](InputSnapshot& i) { i.y = -10.f, i.v = -10.f; }, 0u},
            {"Y -10 and V -11 pass 20 up", [](InputSnapshot& i) { i.y = -10.f, i.v = -11.f; }, Action::MoveUp},
            {"Y 21 is down", [](InputSnapshot& i) { i.y = 21.f; }, Action::MoveDown},
            {"hat up against stick down", [](InputSnapshot& i) { i.povY = 100.f, i.y = 50.f; }, Action::MoveUp},
        },
        withPad());
}

// With padConnected set, these values would also walk left and down and set the bits of buttons 0
// to 2. An exact CastStone shows that stale pad values are ignored as a whole.
TEST(InputMapping, WithoutAPadOnlyTheKeyboardCounts) {
    InputSnapshot input;
    input.povX = -100.f;
    input.y = 100.f;
    input.buttons.fill(true);
    input.stone = true;
    EXPECT_EQ(mapInput(input), Action::CastStone);
}

// Bits are joined, not summed as numbers, so fire held on both sides stays the one CastFire bit.
// The keyboard's left and the hat's right both survive, because only the pad's own axes can cancel
// each other.
TEST(InputMapping, KeyboardAndPadAddUp) {
    InputSnapshot input = withPad();
    input.fire = true;
    input.buttons[0] = true; // the same bit from both
    input.povX = 100.f;
    input.left = true;
    EXPECT_EQ(mapInput(input), Action::CastFire | Action::MoveRight | Action::MoveLeft);
}

TEST(InputMapping, TheHatPushedUpWalksUpOnThisPlatform) {
    // SFML 2.5 on Linux reports the hat pushed up as PovY -100, down as +100: the
    // readings the controller takes from the pad, fed in as the pad gives them.
    struct Case {
        float rawPovY;
        ActionFlags expected;
    };
    // mapInput takes a positive povY as up, so takePadReading has to turn the sign on the way into
    // the snapshot: a raw -100 must arrive as an upward push. Turning it again in mapInput would
    // reverse the hat.
    for (const Case& c : {Case{-100.f, Action::MoveUp}, Case{100.f, Action::MoveDown}}) {
        SCOPED_TRACE("raw PovY " + std::to_string(c.rawPovY));
        PadReading raw;
        raw.povY = c.rawPovY;
        InputSnapshot input;
        takePadReading(raw, input);
        EXPECT_TRUE(input.padConnected);
        EXPECT_EQ(mapInput(input), c.expected);
    }
}

sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key key) {
    sf::Event event{};
    event.type = type;
    event.key.code = key;
    return event;
}

sf::Event plainEvent(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

// The pad's number is 1, not 0, so the Start case below also shows that the pause isn't tied to
// the first pad.
sf::Event padButton(sf::Event::EventType type, unsigned button) {
    sf::Event event{};
    event.type = type;
    event.joystickButton.joystickId = 1;
    event.joystickButton.button = button;
    return event;
}

// The two results come from different places: close from the frame's events, flags from the held
// snapshot. So the flags stay the same in every case: releasing E, the default fire key, doesn't
// clear CastFire, and pressing C doesn't add GiveUp.
TEST(InputFrame, EscapeAndTheCloseButtonCloseWhileTheHeldBitsAreStillReported) {
    InputSnapshot held;
    held.right = true;
    held.fire = true;
    struct Case {
        std::string name;
        std::vector<sf::Event> events;
        bool close;
    };
    const std::vector<Case> cases = {
        {"Escape pressed", {keyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape)}, true},
        {"close button", {plainEvent(sf::Event::Closed)}, true},
        {"Escape among other keys",
         {keyEvent(sf::Event::KeyPressed, sf::Keyboard::D), keyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape),
          keyEvent(sf::Event::KeyReleased, sf::Keyboard::E)},
         true},
        {"Escape released only", {keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape)}, false},
        {"other keys", {keyEvent(sf::Event::KeyPressed, sf::Keyboard::C)}, false},
        {"resize and focus", {plainEvent(sf::Event::Resized), plainEvent(sf::Event::LostFocus)}, false},
        {"no events", {}, false},
    };
    for (const Case& c : cases) {
        const FrameInput frame = readFrame(c.events, held, defaultKeys());
        EXPECT_EQ(frame.close, c.close) << c.name;
        EXPECT_EQ(frame.flags, Action::MoveRight | Action::CastFire) << c.name;
    }
}

TEST(InputFrame, ThePauseKeyThePadsStartAndALostFocusAreNotedApart) {
    KeyBindings keys = defaultKeys();
    // The bindings are indexed by the action's number. Moving the pause off its default P lets the
    // cases tell the player's chosen key from the fixed Pause key, and shows that P no longer
    // pauses.
    keys[static_cast<std::size_t>(BoundAction::Pause)] = sf::Keyboard::O;
    struct Case {
        std::string name;
        std::vector<sf::Event> events;
        bool pause;
        bool focusLost;
    };
    // A lost focus stays noted even when it comes back within the same frame, so a later
    // GainedFocus must not clear it. It's reported apart from pause, which stays false in those
    // cases; releases set neither.
    const std::vector<Case> cases = {
        {"the player's pause key", {keyEvent(sf::Event::KeyPressed, sf::Keyboard::O)}, true, false},
        {"the Pause key, whatever was chosen", {keyEvent(sf::Event::KeyPressed, sf::Keyboard::Pause)}, true, false},
        {"P once the pause is on O", {keyEvent(sf::Event::KeyPressed, sf::Keyboard::P)}, false, false},
        {"the pause key released", {keyEvent(sf::Event::KeyReleased, sf::Keyboard::O)}, false, false},
        {"focus lost", {plainEvent(sf::Event::LostFocus)}, false, true},
        {"focus lost and back", {plainEvent(sf::Event::LostFocus), plainEvent(sf::Event::GainedFocus)}, false, true},
        {"focus gained", {plainEvent(sf::Event::GainedFocus)}, false, false},
        {"the pad's Start", {padButton(sf::Event::JoystickButtonPressed, kPadStartButton)}, true, false},
        {"the pad's Start released", {padButton(sf::Event::JoystickButtonReleased, kPadStartButton)}, false, false},
        {"another pad button", {padButton(sf::Event::JoystickButtonPressed, 6)}, false, false},
    };
    for (const Case& c : cases) {
        const FrameInput frame = readFrame(c.events, InputSnapshot{}, keys);
        EXPECT_EQ(frame.pause, c.pause) << c.name;
        EXPECT_EQ(frame.focusLost, c.focusLost) << c.name;
        EXPECT_FALSE(frame.close) << c.name;
    }
}

// Two kinds of key are refused: one bound to another action at the moment, and one with a fixed
// job whatever the bindings say. A fixed key is still accepted for the action it already does,
// such as Up for walk up or Pause for pause.
TEST(KeyBindings, AKeyIsRefusedWhenItIsTakenOrDoesSomethingElseAlways) {
    KeyBindings keys = defaultKeys();
    keys[static_cast<std::size_t>(BoundAction::WalkUp)] = sf::Keyboard::Z; // as on an AZERTY keyboard
    struct Case {
        BoundAction action;
        sf::Keyboard::Key key;
        std::string refusal; // empty: taken
    };
    const std::vector<Case> cases = {
        {BoundAction::Fire, sf::Keyboard::K, ""},
        {BoundAction::Fire, sf::Keyboard::W, ""}, // W was walk up's until Z took its place
        {BoundAction::Fire, sf::Keyboard::E, ""}, // its own key again
        {BoundAction::Fire, sf::Keyboard::Z, "Z is already the key of walk up"},
        {BoundAction::WalkLeft, sf::Keyboard::G, "G is already the key of stone spell"},
        {BoundAction::Pause, sf::Keyboard::C, "C is already the key of give up"},
        {BoundAction::Fire, sf::Keyboard::Up, "Up always does walk up"},
        {BoundAction::WalkUp, sf::Keyboard::Up, ""},
        {BoundAction::WalkLeft, sf::Keyboard::Right, "Right always does walk right"},
        {BoundAction::Water, sf::Keyboard::Pause, "Pause always does pause"},
        {BoundAction::Pause, sf::Keyboard::Pause, ""},
        {BoundAction::Fire, sf::Keyboard::Escape, "Escape quits the game"},
        {BoundAction::Fire, sf::Keyboard::F11, "F11 switches full screen"},
        {BoundAction::Stone, sf::Keyboard::M, "M mutes the sound"},
        {BoundAction::Stone, sf::Keyboard::Unknown, "that key has no name here"},
    };
    // The loop only asks and never writes an accepted key back, so the cases don't build on each
    // other: after K is accepted for fire, the bindings still have fire on E. The refusal is
    // compared word for word, so a change of wording must be made here too.
    for (const Case& c : cases) {
        EXPECT_EQ(keyRefusal(keys, c.action, c.key), c.refusal)
            << actionLabel(c.action) << " on key " << static_cast<int>(c.key);
    }
}

TEST(KeyBindings, TheDefaultsAreTheKeysTheGameAlwaysHad) {
    const KeyBindings keys = defaultKeys();
    const std::vector<std::pair<BoundAction, sf::Keyboard::Key>> expected = {
        {BoundAction::WalkUp, sf::Keyboard::W},   {BoundAction::WalkDown, sf::Keyboard::S},
        {BoundAction::WalkLeft, sf::Keyboard::A}, {BoundAction::WalkRight, sf::Keyboard::D},
        {BoundAction::Fire, sf::Keyboard::E},     {BoundAction::Water, sf::Keyboard::F},
        {BoundAction::Stone, sf::Keyboard::G},    {BoundAction::GiveUp, sf::Keyboard::C},
        {BoundAction::Pause, sf::Keyboard::P},
    };
    for (const auto& [action, key] : expected) {
        EXPECT_EQ(keys[static_cast<std::size_t>(action)], key) << actionLabel(action);
        // Each default is also put through keyRefusal for its own action. Two actions sharing a
        // default, or a default on a key with another fixed job, would be refused here.
        EXPECT_TRUE(keyRefusal(keys, action, key).empty()) << actionLabel(action);
    }
}

} // namespace
