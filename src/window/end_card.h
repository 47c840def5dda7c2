// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The short animated card that ends a game: the death card grows out of the centre
// and shrinks back, the victory card also spins. Drawn over the last picture of the
// game without clearing, so the game shows through and the letters leave trails.
// The loop of games runs one after every game. A game that set a record says so in a
// line over the card, which changes nothing of its animation.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <string>

namespace Torv {

class TextureStore;

class EndCard {
public:
    // `lost` picks the death card (124); otherwise the victory card (125).
    // `note` ("New record: fastest win 2:41"), when not empty, is drawn in `font` over
    // the card at every frame.
    EndCard(TextureStore& textures, bool lost, const sf::Font* font = nullptr, std::string note = {});

    // Whether another frame of the card is due: it runs while t is below 3.14, which
    // makes 315 frames.
    bool due() const { return 3.14 > static_cast<double>(t); }

    // Advances the card by one frame and draws it, unlit, over what the target holds.
    void frame(sf::RenderTarget& target);

    bool lost;
    sf::Sprite sprite;
    const sf::Font* font;
    std::string note;
    float t = 0.f;
};

} // namespace Torv
