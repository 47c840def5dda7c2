// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/end_card.h"

#include "assets/resource_ids.h"
#include "assets/texture_store.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <utility>

namespace Torv {

namespace {

constexpr float kViewWidth = 320.f;
constexpr unsigned kNoteSize = 8;
constexpr float kNoteTop = 6.f;
const sf::Color kNoteColour(255, 220, 90);
const sf::Color kPanel(0, 0, 0, 200);

} // namespace

EndCard::EndCard(TextureStore& textures, bool lost, const sf::Font* font, std::string note)
    : lost(lost), font(font), note(std::move(note)) {
    sprite.setTexture(textures.getTexture(lost ? Res::kDeathCard : Res::kVictoryCard));
    // The card turns and grows about the centre of the 320x200 view.
    sprite.setPosition(160.f, 100.f);
    sprite.setOrigin(160.f, 100.f);
}

void EndCard::frame(sf::RenderTarget& target) {
    t += 0.01f;
    const float s = std::sin(t);
    if (lost) {
        sprite.setScale(2.f * s, 2.f * s);
    } else {
        sprite.setScale(s, s);
        sprite.setRotation(360.f * s);
    }
    target.draw(sprite);
    if (font && !note.empty()) {
        // On a panel of its own, so that it reads over the card and the game alike.
        sf::Text text(note, *font, kNoteSize);
        text.setFillColor(kNoteColour);
        const sf::FloatRect bounds = text.getLocalBounds();
        const float left = static_cast<float>(static_cast<int>((kViewWidth - bounds.width) / 2.f - bounds.left));
        text.setPosition(left, kNoteTop);
        sf::RectangleShape panel({bounds.width + 8.f, bounds.top + bounds.height + 6.f});
        panel.setPosition(left + bounds.left - 4.f, kNoteTop - 2.f);
        panel.setFillColor(kPanel);
        target.draw(panel);
        target.draw(text);
    }
}

} // namespace Torv
