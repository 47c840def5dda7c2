#pragma once
// The blue swirl shown where a demon hits the hero: built by the enemy manager on
// every hit, it shrinks away over 16 frames. Its sprite stands where the demon was;
// the manager draws a copy of it over the hero.
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace Torv {

class Explosion {
public:
    explicit Explosion(const sf::Texture& texture, sf::Vector2f position);

    // Scales the sprite for this frame; false once it has faded out.
    bool age();

    static std::int32_t nextId; // run-wide, starts at 1

    std::int32_t id;
    sf::Sprite sprite;
    float phase = 0.f;
};

} // namespace Torv
