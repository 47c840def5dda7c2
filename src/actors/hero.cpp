// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/hero.h"

#include "assets/texture_store.h"

namespace Torv {

Hero::Hero(float health, TextureStore& textures) {
    this->health = health;
    // The markers are outlines a pixel wide; smoothing would wash them out.
    sf::Texture& valid = textures.getTexture(Res::kValidMarker);
    valid.setSmooth(false);
    validMarker.setTexture(valid);
    sf::Texture& invalid = textures.getTexture(Res::kInvalidMarker);
    invalid.setSmooth(false);
    invalidMarker.setTexture(invalid);

    for (ResourceId id : {Res::kHeroFront, Res::kHeroBack, Res::kHeroLeft, Res::kHeroRight}) {
        sf::Sprite sprite(textures.getTexture(id));
        sprite.setColor(sf::Color::White);
        poses.push_back(sprite);
    }
    lightPos = {160.f, 200.f};
    counters.assign(Counter::kCount, 0);
}

int Hero::poseFor(sf::Vector2f direction) {
    // A later match overrides an earlier one; standing still or a diagonal is the front.
    int chosen = 0;
    if (direction.x < 0 && direction.y == 0)
        chosen = 2;
    if (direction.x > 0 && direction.y == 0)
        chosen = 3;
    if (direction.x == 0 && direction.y > 0)
        chosen = 0;
    if (direction.x == 0 && direction.y < 0)
        chosen = 1;
    return chosen;
}

void Hero::draw(SpriteCanvas& canvas, int level) {
    pose = poseFor(direction);
    sf::Sprite& sprite = poses[static_cast<std::size_t>(pose)];
    sprite.setPosition(144.f, static_cast<float>(96 - level));
    canvas.draw(sprite);
}

void Hero::draw(sf::RenderTarget& target, int level) {
    TargetCanvas canvas(target);
    draw(canvas, level);
}

} // namespace Torv
