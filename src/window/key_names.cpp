// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/key_names.h"

#include <cctype>

namespace Torv {

namespace {

using K = sf::Keyboard;

// Runs of keys that SFML numbers one after another, named by a prefix and a count.
struct KeyRun {
    K::Key first;
    K::Key last;
    const char* prefix;
    char firstSymbol; // the letter or digit of `first`; 0 to count from `firstNumber`
    int firstNumber;
};
constexpr KeyRun kRuns[] = {
    {K::A, K::Z, "", 'A', 0},
    {K::Num0, K::Num9, "", '0', 0},
    {K::Numpad0, K::Numpad9, "Numpad", '0', 0},
    {K::F1, K::F15, "F", 0, 1},
};

struct NamedKey {
    K::Key key;
    const char* name;
};
// SFML's own names for the rest, which players know from other games' settings.
constexpr NamedKey kNamed[] = {
    {K::Escape, "Escape"},
    {K::LControl, "LControl"},
    {K::LShift, "LShift"},
    {K::LAlt, "LAlt"},
    {K::LSystem, "LSystem"},
    {K::RControl, "RControl"},
    {K::RShift, "RShift"},
    {K::RAlt, "RAlt"},
    {K::RSystem, "RSystem"},
    {K::Menu, "Menu"},
    {K::LBracket, "LBracket"},
    {K::RBracket, "RBracket"},
    {K::Semicolon, "Semicolon"},
    {K::Comma, "Comma"},
    {K::Period, "Period"},
    {K::Quote, "Quote"},
    {K::Slash, "Slash"},
    {K::Backslash, "Backslash"},
    {K::Tilde, "Tilde"},
    {K::Equal, "Equal"},
    {K::Hyphen, "Hyphen"},
    {K::Space, "Space"},
    {K::Enter, "Enter"},
    {K::Backspace, "Backspace"},
    {K::Tab, "Tab"},
    {K::PageUp, "PageUp"},
    {K::PageDown, "PageDown"},
    {K::End, "End"},
    {K::Home, "Home"},
    {K::Insert, "Insert"},
    {K::Delete, "Delete"},
    {K::Add, "Add"},
    {K::Subtract, "Subtract"},
    {K::Multiply, "Multiply"},
    {K::Divide, "Divide"},
    {K::Left, "Left"},
    {K::Right, "Right"},
    {K::Up, "Up"},
    {K::Down, "Down"},
    {K::Pause, "Pause"},
};

// Differing lengths settle it at once, and only then are the letters compared one by one with case
// ignored. Two empty names count as the same.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for a negative value other than EOF, and a plain char can be
        // negative for bytes above 127, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string keyName(sf::Keyboard::Key key) {
    for (const KeyRun& run : kRuns) {
        if (key >= run.first && key <= run.last) {
            // Numpad8 lies 8 past Numpad0, so '0' + 8 gives "Numpad8"; F5 lies 4 past F1, so 1 + 4
            // gives "F5". This holds only while SFML numbers each run without gaps.
            const int offset = key - run.first;
            if (run.firstSymbol) {
                return run.prefix + std::string(1, static_cast<char>(run.firstSymbol + offset));
            }
            // A number and not a single symbol, because F10 to F15 need two digits.
            return run.prefix + std::to_string(run.firstNumber + offset);
        }
    }
    for (const NamedKey& named : kNamed) {
        if (named.key == key) {
            return named.name;
        }
    }
    return "?";
}

std::optional<sf::Keyboard::Key> keyNamed(std::string_view name) {
    // Trying keyName on each code keeps both directions on the same tables. The count starts at 0,
    // so Unknown, which is -1, is never returned. A key below KeyCount that both tables lacked
    // would be named "?" and be found by that text, so a new SFML key needs an entry.
    for (int code = 0; code < K::KeyCount; ++code) {
        const auto key = static_cast<K::Key>(code);
        if (sameName(name, keyName(key))) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace Torv
