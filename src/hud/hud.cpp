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
std::int32_t counterOrZero(const Hero& hero, std::size_t index) {
    return hero.counters.size() > index ? hero.counters[index] : 0;
}

} // namespace

Hud::Hud(TextureStore& textures, TextStore& texts, std::shared_ptr<Hero> hero) : hero(std::move(hero)) {
    place(healthFrame, textures.getTexture(Res::kHealthFrame), 10.f, 2.f);
    place(healthFill, textures.getTexture(Res::kHealthFill), 10.f, 2.f);
    place(fireIcon, textures.getTexture(Res::kFireIcon), 110.f, 2.f);
    place(waterIcon, textures.getTexture(Res::kWaterIcon), 130.f, 2.f);
    place(stoneIcon, textures.getTexture(Res::kStoneIcon), 150.f, 2.f);
    place(keyIcon, textures.getTexture(Res::kKeyIcon), 190.f, 2.f);

    const sf::Font& font = texts.getFont(Res::kFont);
    style(fireCount, font, 110.f, 10.f);
    style(waterCount, font, 130.f, 10.f);
    style(stoneCount, font, 150.f, 10.f);
    // The key count starts left of its icon: it is the widest number (10 at the start).
    style(keyCount, font, 185.f, 10.f);
}

void Hud::update() {
    fireCount.setString(std::to_string(counterOrZero(*hero, 1)));
    waterCount.setString(std::to_string(counterOrZero(*hero, 2)));
    stoneCount.setString(std::to_string(counterOrZero(*hero, 3)));
    keyCount.setString(std::to_string(counterOrZero(*hero, 5)));

    // The rectangle is taller than the image and may be wider (health above 1) or
    // negative: the filling image's transparent outer row and column fill the rest,
    // so the bar never shows more than full or less than empty.
    const int width = static_cast<int>(hero->health * 80.f);
    healthFill.setTextureRect(sf::IntRect(0, 0, width, 50));
}

void Hud::draw(sf::RenderTarget& target) {
    target.draw(fireIcon);
    target.draw(waterIcon);
    target.draw(stoneIcon);
    target.draw(keyIcon);
    target.draw(healthFill);
    // The frame goes over the filling; it is transparent inside.
    target.draw(healthFrame);
    target.draw(fireCount);
    target.draw(waterCount);
    target.draw(stoneCount);
    target.draw(keyCount);
}

} // namespace Torv
