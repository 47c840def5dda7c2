// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game held still: the last picture of the game stays up, dimmed, under a short
// "paused" line and the keys to play on, to open the options or to quit. The player's
// driver keeps the picture as the game's frame shows it and runs the card until the
// player plays on or the window closes; no frame of the game runs meanwhile.
#include "render/scene_target.h"
#include "window/frame_pacer.h"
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
    // The choices of the card, Up and Down between them, Enter to take one.
    enum class Choice { PlayOn, Options, Quit };

    PauseCard(PreferencesKeeper& keeper, const sf::Font& font, SoundStore* sounds = nullptr);

    // Keeps what `scene` holds now, drawn and not yet shown, as the picture to dim.
    void keepPicture(SceneTarget& scene);

    // Shows the card through `scene`, the window's, at the pacer's beat until the
    // player plays on (true) or the window is closed (false). The music plays lower
    // meanwhile. `shown` is called once the card is on the screen.
    bool run(sf::RenderWindow& window, SceneTarget& scene, FramePacer& pacer, const std::function<void()>& shown = {});

    // One event of the card's loop. Returns false once the player plays on.
    bool handle(sf::RenderWindow& window, const sf::Event& event);
    // Draws the dimmed picture and the card (or the options) in the 320x200 scene.
    void draw(sf::RenderTarget& target) const;

    // "play on", "options", "quit".
    static std::vector<std::string> choiceNames();

    PreferencesKeeper& keeper;
    Choice chosen = Choice::PlayOn;
    // The options card while it is open.
    std::optional<OptionsCard> options;

private:
    const sf::Font& font_;
    SoundStore* sounds_;
    sf::Texture picture_;
};

} // namespace Torv
