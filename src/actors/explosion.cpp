// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/explosion.h"

#include <SFML/Graphics/Texture.hpp>

#include <cmath>

namespace Torv {

std::int32_t Explosion::nextId = 1;

Explosion::Explosion(const sf::Texture& texture, sf::Vector2f position) : ExplosionState{nextId++, position} {
    sprite.setTexture(texture);
    const sf::Vector2u size = texture.getSize();
    sprite.setOrigin(static_cast<float>(size.x) / 2.f, static_cast<float>(size.y) / 2.f);
}

bool Explosion::age() {
    sprite.setPosition(position);
    phase += 0.1f;
    const float scale = std::cos(phase) * amplitude;
    sprite.setScale(scale, scale);
    // cos falls to 0 at a quarter turn: the swirl has shrunk away after 16 frames.
    return phase < static_cast<float>(M_PI / 2.0);
}

} // namespace Torv
