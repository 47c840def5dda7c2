#pragma once
// The alchemist. Plain data shared by the shell (direction), the world (facing,
// markers, drawing between the rows), cell effects and demons (health, counters)
// and the HUD. He never moves on screen: the world scrolls under him.
#include "render/sprite_canvas.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

namespace Torv {

class TextureStore;

class Hero {
public:
    Hero(float health, TextureStore& textures);

    // Draws the pose that `direction` asks for at (144, 96 - level), unlit.
    void draw(SpriteCanvas& canvas, int level);
    void draw(sf::RenderTarget& target, int level);
    // The pose index (into `poses`) that a held direction shows.
    static int poseFor(sf::Vector2f direction);

    sf::Vector2f direction{0.f, 0.f};
    float health;
    std::vector<std::int32_t> counters; // 1 fire, 2 water, 3 stone charges, 4 magenta, 5 keys missing
    std::vector<sf::Sprite> poses;      // front, back, left, right
    sf::Vector2f lightPos{160.f, 200.f};
    sf::Sprite validMarker;
    sf::Vector2f facing{0.f, 0.f};
    sf::Sprite invalidMarker;
    std::int32_t pose = 0;
    float markerPhase = 0.f;
};

} // namespace Torv
