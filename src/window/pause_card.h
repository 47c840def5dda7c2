// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game held still: the last picture of the game stays up, dimmed, under a panel
// with a short "paused" line, the choices (play on, the options, quit) and their keys.
// The player's driver keeps the picture as the game's frame shows it and runs the card
// until the player plays on or the window closes; no frame of the game runs meanwhile,
// and the card is drawn again only when something changes what it shows.
#include "render/scene_target.h"
#include "window/card_pad.h"
#include "window/options_card.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Torv {

class SoundStore;

class PauseCard {
public:
    // The choices of the card, Up and Down between them, Enter to take one. Escape
    // quits from the card as in play; from the options it goes back to the card.
    enum class Choice { PlayOn, Options, Quit };

    PauseCard(PreferencesKeeper& keeper, const sf::Font& font, SoundStore* sounds = nullptr);

    // Keeps what `scene` holds now, drawn and not yet shown, as the picture to dim.
    void keepPicture(SceneTarget& scene);

    // Shows the card through `scene`, the window's, until the player plays on (true)
    // or the window is closed (false). It is drawn when it first shows, and again only
    // after a key, a resize, the focus, a change of the settings or the window being
    // uncovered; between looks at the events it sleeps. The music plays lower
    // meanwhile. `shown` is called once the card is on the screen.
    bool run(sf::RenderWindow& window, SceneTarget& scene, const std::function<void()>& shown = {});

    // One event of the card's loop. Returns false once the player plays on.
    bool handle(sf::RenderWindow& window, const sf::Event& event);
    // Draws the dimmed picture and the card (or the options) in the 320x200 scene.
    void draw(sf::RenderTarget& target) const;

    // "play on", "options", "quit".
    static std::vector<std::string> choiceNames();
    // The card's lines of keys, with the pause key of the bindings in force.
    std::vector<std::string> helpLines() const;

    // Where the card's panel stands in the scene: below the HUD.
    static const sf::FloatRect kPanel;
    // Pictures drawn since the card came up.
    int pictures = 0;

    PreferencesKeeper& keeper;
    Choice chosen = Choice::PlayOn;
    // The options card while it is open.
    std::optional<OptionsCard> options;

private:
    bool handleKey(sf::RenderWindow& window, sf::Keyboard::Key key);
    // Whether the options wait for a key; the window then leaves its own keys to them.
    void tellWindowOfWait(sf::RenderWindow& window) const;

    const sf::Font& font_;
    CardPad pad_;
    SoundStore* sounds_;
    sf::Texture picture_;
};

} // namespace Torv
