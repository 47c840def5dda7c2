// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy_mgr.h"

#include "actors/hero.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/texture_store.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Torv {

namespace {

struct Placement {
    int kind;
    sf::Vector3f position;
};

// The starting six stand in row 28, around the flat start area.
const Placement kStartingDemons[] = {
    {DemonKind::kOctopus, {428.f, 16.f, 228.f}},     {DemonKind::kOctopus, {460.f, 16.f, 228.f}},
    {DemonKind::kBurningHead, {228.f, 64.f, 228.f}}, {DemonKind::kBurningHead, {260.f, 64.f, 228.f}},
    {DemonKind::kWinged, {328.f, 64.f, 228.f}},      {DemonKind::kWinged, {360.f, 64.f, 228.f}},
};

constexpr float kSpawnClamp = 4080.f;
constexpr float kHitReach = 16.f;
constexpr std::int64_t kHitCooldownMs = 500;
constexpr float kHitDamage = 0.1f;

// A scatter of -256..256 from one draw of the run's random sequence.
float scatter(Random& random) {
    return static_cast<float>(random.rand() * 512.0 / 32767.0 - 256.0);
}

} // namespace

EnemyMgr::EnemyMgr(TextureStore& textures, SoundStore& sounds, Random& random)
    : textures(textures), sounds(sounds), random(random) {
    for (const Placement& placement : kStartingDemons) {
        auto demon = std::make_shared<Enemy>(textures, placement.kind);
        demon->position = placement.position;
        demons[demon->id] = demon;
    }
}

void EnemyMgr::update(const sf::Time& elapsed, Hero& hero, World& world) {
    // The spawn clock starts with the first frame, not with the game clock: the world
    // takes a while to generate.
    if (firstUpdate) {
        firstUpdate = false;
        lastSpawn = elapsed;
    }

    if ((elapsed - lastSpawn).asSeconds() > 1.0f) {
        lastSpawn = elapsed;
        const int kind = random.rand() % DemonKind::kCount;
        auto demon = std::make_shared<Enemy>(textures, kind);
        const float dz = scatter(random);
        const float dx = scatter(random);
        float x = 16.f * static_cast<float>(world.heroCell.x) + dx;
        float z = 8.f * static_cast<float>(world.heroCell.y) + dz;
        // z is cut at the same bound as x although the rows end at 2048: a demon
        // spawned below the last row is simply never drawn until it walks back in.
        x = std::clamp(x, 0.f, kSpawnClamp);
        z = std::clamp(z, 0.f, kSpawnClamp);
        demon->position = {x, 16.f, z};
        demons[demon->id] = demon;
    }

    // The hero's place is the corner of the cell the world's last drawing found him in.
    const float heroX = 16.f * static_cast<float>(world.heroCell.x);
    const float heroZ = 8.f * static_cast<float>(world.heroCell.y);
    std::vector<std::int32_t> dead;
    for (auto& [id, demon] : demons) {
        if (!demon->update(world)) {
            dead.push_back(id);
            continue;
        }
        const float distance = std::sqrt((heroX - demon->position.x) * (heroX - demon->position.x) +
                                         (heroZ - demon->position.z) * (heroZ - demon->position.z));
        if (distance > kHitReach) {
            continue;
        }
        // One cooldown for all demons together, so a crowd hurts no faster than one.
        if ((elapsed - lastHit).asMilliseconds() <= kHitCooldownMs) {
            continue;
        }
        lastHit = elapsed;
        sounds.playSound(Res::kHitSound);
        hero.health -= kHitDamage;
        auto effect = std::make_shared<Explosion>(textures.getTexture(Res::kHitEffect),
                                                  sf::Vector2f(demon->position.x, demon->position.y));
        explosions[effect->id] = effect;
    }
    for (std::int32_t id : dead) {
        demons.erase(id);
    }

    for (auto it = explosions.begin(); it != explosions.end();) {
        it = it->second->age() ? std::next(it) : explosions.erase(it);
    }
}

void EnemyMgr::drawEffects(sf::RenderTarget& target, int heroLevel) const {
    // The effects keep the demon's place, but a hit is felt by the hero: each swirl
    // is shown spinning down over the centre of his image.
    const sf::Vector2f heroCentre(156.f, 108.f - static_cast<float>(heroLevel));
    for (const auto& [id, effect] : explosions) {
        sf::Sprite sprite = effect->sprite;
        sprite.setPosition(heroCentre);
        target.draw(sprite);
    }
}

} // namespace Torv
