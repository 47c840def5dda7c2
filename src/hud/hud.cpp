// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hud/hud.h"

#include "actors/hero.h"
#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"

#include <string>

namespace Torv {

namespace {

void place(sf::Sprite& sprite, sf::Texture& texture, float x, float y) {
    sprite.setTexture(texture);
    sprite.setPosition(x, y);
}

void style(sf::Text& text, const sf::Font& font, float x, float y) {
    text.setFont(font);
    text.setCharacterSize(8);
    text.setFillColor(sf::Color::Green);
    text.setPosition(x, y);
}

// A counter the hero may not have reads as 0.
std::int32_t counterOrZero(const Hero& hero, int index) {
    const auto i = static_cast<std::size_t>(index);
    return hero.counters.size() > i ? hero.counters[i] : 0;
}

// The counters the display shows, left to right: each an icon with its number below.
struct HudRow {
    ResourceId icon = 0;
    int counter = 0;
    sf::Sprite Hud::*iconSprite = nullptr;
    sf::Text Hud::*count = nullptr;
    sf::Vector2f iconAt;
    sf::Vector2f countAt;
};
const HudRow kRows[] = {
    {Res::kFireIcon, Counter::kFireCharges, &Hud::fireIcon, &Hud::fireCount, {110.f, 2.f}, {110.f, 10.f}},
    {Res::kWaterIcon, Counter::kWaterCharges, &Hud::waterIcon, &Hud::waterCount, {130.f, 2.f}, {130.f, 10.f}},
    {Res::kStoneIcon, Counter::kStoneCharges, &Hud::stoneIcon, &Hud::stoneCount, {150.f, 2.f}, {150.f, 10.f}},
    // The key count starts left of its icon: it is the widest number (10 at the start).
    {Res::kKeyIcon, Counter::kKeysMissing, &Hud::keyIcon, &Hud::keyCount, {190.f, 2.f}, {185.f, 10.f}},
};

} // namespace

Hud::Hud(TextureStore& textures, TextStore& texts, std::shared_ptr<Hero> hero) : hero(std::move(hero)) {
    place(healthFrame, textures.getTexture(Res::kHealthFrame), 10.f, 2.f);
    place(healthFill, textures.getTexture(Res::kHealthFill), 10.f, 2.f);
    for (const HudRow& row : kRows)
        place(this->*row.iconSprite, textures.getTexture(row.icon), row.iconAt.x, row.iconAt.y);

    const sf::Font& font = texts.getFont(Res::kFont);
    for (const HudRow& row : kRows)
        style(this->*row.count, font, row.countAt.x, row.countAt.y);
}

void Hud::update() {
    for (const HudRow& row : kRows)
        (this->*row.count).setString(std::to_string(counterOrZero(*hero, row.counter)));

    // The rectangle is taller than the image and may be wider (health above 1) or
    // negative: the filling image's transparent outer row and column fill the rest,
    // so the bar never shows more than full or less than empty.
    const int width = static_cast<int>(hero->health * 80.f);
    healthFill.setTextureRect(sf::IntRect(0, 0, width, 50));
}

void Hud::draw(sf::RenderTarget& target) const {
    for (const HudRow& row : kRows)
        target.draw(this->*row.iconSprite);
    target.draw(healthFill);
    // The frame goes over the filling; it is transparent inside.
    target.draw(healthFrame);
    for (const HudRow& row : kRows)
        target.draw(this->*row.count);
}

} // namespace Torv
