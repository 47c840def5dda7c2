// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options, reached from the pause card: music and sound volume, mute, full screen,
// the picture (sharp or fast), vertical sync, pausing when the window loses the focus,
// a key for every action, and "reset keys".
// Up and Down choose a row, Left and Right change it, Enter switches it or waits for
// the key to give the action; Escape or Backspace go back to the pause card, and while
// a key is awaited Escape keeps the key the action had. The pause card hands it the
// keys pressed (and the pad's, as keys) and draws it on a panel in two columns, the
// settings on the left and the keys on the right; every change goes to the
// PreferencesKeeper at once.
#include "window/preferences.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <string>
#include <vector>

namespace Torv {

class SoundStore;

class OptionsCard {
public:
    enum class Row {
        MusicVolume,
        SoundVolume,
        Mute,
        Fullscreen,
        Picture,
        Vsync,
        PauseOnFocusLoss,
        Key,
        ResetKeys,
        Back
    };

    // `sounds`, when given, plays a sound at the new sound volume as it changes.
    OptionsCard(PreferencesKeeper& keeper, SoundStore* sounds = nullptr);

    // A key pressed on the card. Returns false when the player leaves it ("back",
    // Escape, Backspace).
    bool press(sf::Keyboard::Key key);
    // Whether the next key pressed is to become the chosen action's.
    bool waitingForKey() const { return waiting_; }

    // Each row's name and value as the card shows them: {"music volume", "70"},
    // {"fire spell", "E"}, {"reset keys", ""}.
    struct Line {
        std::string name;
        std::string value;
    };
    std::vector<Line> lines() const;
    int rowCount() const;
    Row rowKind(int row) const;

    // The card's lines of keys: what they do now, or what is awaited and how to leave it.
    std::vector<std::string> helpLines() const;

    // Draws the card over what the target holds, in the 320x200 scene.
    void draw(sf::RenderTarget& target, const sf::Font& font) const;

    // Where the card's panel stands in the scene: below the HUD.
    static const sf::FloatRect kPanel;
    // Where a row is drawn: its column (0 the settings, 1 the keys) and its line in it.
    struct Place {
        int column;
        int line;
    };
    Place placeOf(int row) const;
    // The top left of a row's name in the scene.
    sf::Vector2f rowAt(int row) const;

    // The chosen row, counted from 0.
    int selected = 0;
    // A short line under the rows: what a key did, or why it was refused.
    std::string message;

private:
    BoundAction actionOf(int row) const;
    void change(int direction);
    void takeKey(sf::Keyboard::Key key);

    PreferencesKeeper& keeper_;
    SoundStore* sounds_;
    bool waiting_ = false;
};

} // namespace Torv
