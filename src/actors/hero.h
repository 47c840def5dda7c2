// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alchemist. Plain data shared by the shell (direction), the world (facing,
// markers, drawing between the rows), cell effects and demons (health, counters)
// and the HUD. He never moves on screen: the world scrolls under him.
#include "render/sprite_canvas.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <tuple>
#include <vector>

namespace Torv {

class TextureStore;

// The hero's counters, by index into Hero::counters. Every user checks the index
// against the vector's size: a missing counter reads as 0 and is never written.
namespace Counter {
enum : int {
    kUnused = 0,
    kFireCharges = 1,    // red potions picked up, fire spells spent
    kWaterCharges = 2,   // blue potions, water spells
    kStoneCharges = 3,   // white potions, stone spells
    kMagentaPotions = 4, // counted, neither spent nor shown
    kKeysMissing = 5,    // set when the world receives the hero; an exit opens at 0
    kCount = 6,
};
} // namespace Counter

// The hero's own values: plain data, which a snapshot of the game copies whole. His
// sprites are not among them; they are set up once and placed anew at every draw.
struct HeroState {
    sf::Vector2f direction{0.f, 0.f};
    float health = 0.f;
    std::vector<std::int32_t> counters; // Counter::kCount entries, see Counter
    sf::Vector2f lightPos{160.f, 200.f};
    sf::Vector2f facing{0.f, 0.f};
    std::int32_t pose = 0;
    float markerPhase = 0.f;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.direction, self.health, self.counters, self.lightPos, self.facing, self.pose,
                        self.markerPhase);
    }
    bool operator==(const HeroState& other) const { return fields(*this) == fields(other); }
};

class Hero : public HeroState {
public:
    Hero(float health, TextureStore& textures);

    // Draws the pose that `direction` asks for at (144, 96 - level), unlit.
    void draw(SpriteCanvas& canvas, int level);
    void draw(sf::RenderTarget& target, int level);
    // The pose index (into `poses`) that a held direction shows.
    static int poseFor(sf::Vector2f direction);

    std::vector<sf::Sprite> poses; // front, back, left, right
    sf::Sprite validMarker;
    sf::Sprite invalidMarker;
};

} // namespace Torv
