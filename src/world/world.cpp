// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/world.h"

#include "actors/hero.h"
#include "assets/texture_store.h"
#include "world/world_generation.h"

namespace Torv {

namespace {

// Resource id of each look, by look index. The four potion looks share one image; the
// cell's tint tells the potions apart.
constexpr ResourceId kLookIds[Look::kCount] = {
    Res::kWhiteBlock,
    Res::kGroundBlock,
    Res::kStoneBlock,
    Res::kOrangeBlock,
    134,
    135,
    136,
    137,
    139,
    140,
    141,
    142,
    Res::kHealingBlock,
    Res::kPotion,
    Res::kPotion,
    Res::kPotion,
    Res::kPotion,
    Res::kKey,
    Res::kExitBox,
};

} // namespace

World::World(TextureStore& textures, SoundStore& sounds, Random& random)
    : textures(textures), tint(kCellCount, Generation::kGrey), occupant(kCellCount, nullptr),
      occupantOffset(kCellCount, {0.f, 0.f}), kind(kCellCount, Ground), spriteIndex(kCellCount, Look::kGround),
      sounds(sounds) {
    height.fill(16);
    sprites.resize(Look::kCount);
    for (int look = 0; look < Look::kCount; ++look) {
        sf::Texture& texture = textures.getTexture(kLookIds[look]);
        // Blocks are drawn pixel for pixel; smoothing would blur the seams between them.
        texture.setSmooth(false);
        sprites[look].setTexture(texture, false);
        sprites[look].setOrigin(0.f, 0.f);
    }
    generate(random);
}

void World::generate(Random& random) {
    generateWorld(layers(), random);
}

void World::setHero(std::shared_ptr<Hero> newHero) {
    hero = std::move(newHero);
    // Later generation steps overwrite some of the ten keys; counting the keys that are
    // really there keeps every world winnable.
    if (hero && hero->counters.size() > Counter::kKeysMissing)
        hero->counters[Counter::kKeysMissing] = countKeys(kind.data());
}

} // namespace Torv
