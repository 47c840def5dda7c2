// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the keys that the settings file and the options card use: every key
// SFML knows has one name, read back as the same key in any case.
#include "window/key_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Torv;

TEST(KeyNames, EveryKeyHasANameOfItsOwnThatReadsBackAsIt) {
    std::set<std::string> names;
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code) {
        const auto key = static_cast<sf::Keyboard::Key>(code);
        const std::string name = keyName(key);
        EXPECT_NE(name, "?") << "key " << code;
        EXPECT_TRUE(names.insert(name).second) << name << " names two keys";
        EXPECT_EQ(keyNamed(name), key) << name;
    }
}

TEST(KeyNames, NamesAreTheREADMEsAndReadInAnyCase) {
    struct Case {
        const char* name;
        sf::Keyboard::Key key;
    };
    for (const Case& c :
         {Case{"W", sf::Keyboard::W}, Case{"z", sf::Keyboard::Z}, Case{"7", sf::Keyboard::Num7},
          Case{"Numpad8", sf::Keyboard::Numpad8}, Case{"numpad0", sf::Keyboard::Numpad0},
          Case{"SPACE", sf::Keyboard::Space}, Case{"Up", sf::Keyboard::Up}, Case{"F15", sf::Keyboard::F15},
          Case{"LShift", sf::Keyboard::LShift}, Case{"Pause", sf::Keyboard::Pause}}) {
        EXPECT_EQ(keyNamed(c.name), c.key) << c.name;
    }
    EXPECT_EQ(keyName(sf::Keyboard::Num0), "0");
    EXPECT_EQ(keyName(sf::Keyboard::F1), "F1");
    EXPECT_EQ(keyName(sf::Keyboard::Unknown), "?");
}

TEST(KeyNames, NoOtherNameIsAKey) {
    for (const char* name : {"", "?", "Num7", "F0", "F16", "Numpad10", "W ", " W", "WW", "Spac", "Escape\n"}) {
        EXPECT_FALSE(keyNamed(name)) << '"' << name << '"';
    }
}

} // namespace
