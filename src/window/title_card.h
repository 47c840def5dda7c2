// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title card shown once per run: the picture holds the story and how to play; the
// controls are drawn over it from the keys in force (a player's own keys, the pad's
// buttons), with the keys that pause, mute and go full screen, and "Press any key to
// begin". A key or pad button released passes it (a press alone never does); R
// released opens the player's runs instead; Escape quits, as the card says, and starts
// nothing.
#include "render/scene_target.h"
#include "window/input_controller.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <string>
#include <vector>

namespace Torv {

class FramePacer;
class TextureStore;

// One line of the controls: what it is for, then the keys, in pieces that name a key
// (drawn bright) or not.
struct TitleControl {
    struct Piece {
        std::string text;
        bool key;
    };
    std::string label;
    std::vector<Piece> keys;
};

// The controls as the title card draws them, one line each, with `keys` in force.
std::vector<TitleControl> titleControls(const KeyBindings& keys);
// A line's keys as one string: "Z Q S D, arrows or the pad's stick".
std::string plainKeys(const TitleControl& control);

// Draws the card (picture and controls) on `target`, in the 320x200 scene.
void drawTitleCard(sf::RenderTarget& target, const sf::Texture& picture, const sf::Font& font, const KeyBindings& keys);

// What the player did on the title card.
enum class TitleChoice { Play, Runs, Quit };
// The key that opens the runs card, as the card names it.
constexpr sf::Keyboard::Key kRunsKey = sf::Keyboard::R;

// Draws through `scene`, the window's; returns Play when the title was released, Runs
// when R was, Quit when the window was closed or Escape quit. The card is drawn at the
// pacer's beat, or as fast as the window goes without one.
TitleChoice showTitleCard(sf::RenderWindow& window, SceneTarget& scene, TextureStore& textures, const sf::Font& font,
                          const KeyBindings& keys, FramePacer* pacer = nullptr);

} // namespace Torv
