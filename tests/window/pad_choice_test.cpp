// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which pad the controller reads: the one in use while it stays plugged in, else the
// first one connected, so a pad plugged in late is taken up; and a pad that is let go
// holds nothing, whatever it last reported.
#include "window/input_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;

PadsConnected pads(std::initializer_list<int> indices) {
    PadsConnected connected{};
    for (int index : indices) {
        connected[static_cast<std::size_t>(index)] = true;
    }
    return connected;
}

TEST(PadChoice, KeepsThePadInUseAndTakesUpAnotherWhenItGoes) {
    struct Case {
        std::string name;
        int current;
        PadsConnected connected;
        int chosen;
    };
    const std::vector<Case> cases = {
        {"no pad at all", -1, pads({}), -1},
        {"a pad plugged in late", -1, pads({3}), 3},
        {"the first of several plugged in late", -1, pads({5, 2, 7}), 2},
        {"the pad in use stays", 4, pads({1, 4}), 4},
        {"the pad in use unplugged, another still there", 4, pads({1}), 1},
        {"the pad in use unplugged, no other", 0, pads({}), -1},
        {"the last index", -1, pads({7}), 7},
        {"an index out of range is not kept", 9, pads({6}), 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choosePad(c.current, c.connected), c.chosen) << c.name;
    }
}

TEST(PadChoice, APadLetGoHoldsNoAction) {
    // What the pad last reported, every button down and every axis pushed, is
    // ignored once the controller no longer reads a pad.
    InputSnapshot stale;
    stale.padConnected = false;
    stale.povX = -100.f;
    stale.povY = 100.f;
    stale.x = 100.f;
    stale.y = -100.f;
    stale.u = -100.f;
    stale.v = 100.f;
    stale.buttons.fill(true);
    EXPECT_EQ(mapInput(stale), 0u);

    InputSnapshot held = stale;
    held.padConnected = true;
    EXPECT_NE(mapInput(held), 0u) << "the same snapshot from a pad in use holds actions";
}

} // namespace
