// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blue swirl shown where a demon hits the hero: built by the enemy manager on
// every hit, it shrinks away over 16 frames.
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <tuple>

namespace Torv {

// The effect's own values, read again at every age(): the sprite follows a moved
// position, and its size is cos(phase) times the amplitude.
struct ExplosionState {
    std::int32_t id = 0;
    sf::Vector2f position;
    float phase = 0.f;
    float amplitude = 1.f;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.position, self.phase, self.amplitude);
    }
    // The same effect in the same state; the sprite follows from it at every age().
    bool operator==(const ExplosionState& other) const { return fields(*this) == fields(other); }
};

class Explosion : public ExplosionState {
public:
    explicit Explosion(const sf::Texture& texture, sf::Vector2f position);

    // Places and scales the sprite for this frame; false once it has faded out.
    bool age();

    static std::int32_t nextId; // run-wide, starts at 1

    sf::Sprite sprite;
};

} // namespace Torv
