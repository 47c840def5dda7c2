// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heads-up display: health bar top left, then fire, water and stone charges and
// the keys still missing, each an icon with a green number. Drawn unlit over the world.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>

namespace Torv {

class Hero;
class TextureStore;
class TextStore;

class Hud {
public:
    Hud(TextureStore& textures, TextStore& texts, std::shared_ptr<Hero> hero);

    void update();
    void draw(sf::RenderTarget& target) const;

    std::shared_ptr<Hero> hero;
    sf::Sprite healthFrame;
    sf::Sprite healthFill;
    sf::Sprite fireIcon;
    sf::Text fireCount;
    sf::Sprite waterIcon;
    sf::Text waterCount;
    sf::Sprite stoneIcon;
    sf::Text stoneCount;
    sf::Sprite keyIcon;
    sf::Text keyCount;
};

} // namespace Torv
