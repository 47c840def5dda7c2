// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Torv;

struct MappingCase {
    std::string name;
    std::function<void(InputSnapshot&)> hold;
    ActionFlags expected;
};

InputSnapshot withPad() {
    InputSnapshot input;
    input.padConnected = true;
    return input;
}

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

TEST(InputMapping, EveryKeyboardSourceSetsItsOwnBitOnly) {
    runCases(
        {
            {"left", [](InputSnapshot& i) { i.left = true; }, Action::MoveLeft},
            {"right", [](InputSnapshot& i) { i.right = true; }, Action::MoveRight},
            {"up", [](InputSnapshot& i) { i.up = true; }, Action::MoveUp},
            {"down", [](InputSnapshot& i) { i.down = true; }, Action::MoveDown},
            {"E", [](InputSnapshot& i) { i.keyE = true; }, Action::CastFire},
            {"F", [](InputSnapshot& i) { i.keyF = true; }, Action::CastWater},
            {"G", [](InputSnapshot& i) { i.keyG = true; }, Action::CastStone},
            {"C", [](InputSnapshot& i) { i.keyC = true; }, Action::GiveUp},
            {"left and right together", [](InputSnapshot& i) { i.left = i.right = true; },
             Action::MoveLeft | Action::MoveRight},
        },
        InputSnapshot{});
}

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
    for (std::size_t button = 4; button < input.buttons.size(); ++button) {
        input.buttons[button] = true;
    }
    EXPECT_EQ(mapInput(input), 0u);
}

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

TEST(InputMapping, WithoutAPadOnlyTheKeyboardCounts) {
    InputSnapshot input;
    input.povX = -100.f;
    input.y = 100.f;
    input.buttons.fill(true);
    input.keyG = true;
    EXPECT_EQ(mapInput(input), Action::CastStone);
}

TEST(InputMapping, KeyboardAndPadAddUp) {
    InputSnapshot input = withPad();
    input.keyE = true;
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

TEST(InputFrame, EscapeAndTheCloseButtonCloseWhileTheHeldBitsAreStillReported) {
    InputSnapshot held;
    held.right = true;
    held.keyE = true;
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
        const FrameInput frame = readFrame(c.events, held);
        EXPECT_EQ(frame.close, c.close) << c.name;
        EXPECT_EQ(frame.flags, Action::MoveRight | Action::CastFire) << c.name;
    }
}

} // namespace
