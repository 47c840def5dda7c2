// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blue swirl shown where a demon hits the hero: built by the enemy manager on
// every hit, it shrinks away over 16 frames.
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace Torv {

class Explosion {
public:
    explicit Explosion(const sf::Texture& texture, sf::Vector2f position);

    // Places and scales the sprite for this frame; false once it has faded out.
    bool age();

    static std::int32_t nextId; // run-wide, starts at 1

    std::int32_t id;
    // The effect's state, read again at every age(): the sprite follows a moved position,
    // and its size is cos(phase) times the amplitude.
    sf::Vector2f position;
    sf::Sprite sprite;
    float phase = 0.f;
    float amplitude = 1.f;

    // The same effect in the same state; the sprite follows from it at every age().
    bool operator==(const Explosion& other) const {
        return id == other.id && position == other.position && phase == other.phase && amplitude == other.amplitude;
    }
};

} // namespace Torv
