// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_digest.h"

#include "game/game.h"

#include <cstring>

namespace Torv {

namespace {

class Fnv1a {
public:
    void add(std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            hash_ = (hash_ ^ ((value >> (8 * byte)) & 0xffu)) * kPrime;
        }
    }
    void add(std::int32_t value) { add(static_cast<std::uint32_t>(value)); }
    void add(std::int64_t value) {
        add(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
        add(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
    }
    void add(bool value) { hash_ = (hash_ ^ (value ? 1u : 0u)) * kPrime; }
    // The float's bits: a state that differs in the last bit differs.
    void add(float value) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(sf::Vector2i value) {
        add(static_cast<std::int32_t>(value.x));
        add(static_cast<std::int32_t>(value.y));
    }
    void add(sf::Vector2f value) {
        add(value.x);
        add(value.y);
    }
    void add(sf::Vector3f value) {
        add(value.x);
        add(value.y);
        add(value.z);
    }
    void add(sf::Time value) { add(static_cast<std::int64_t>(value.asMicroseconds())); }

    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = 14695981039346656037ull;
};

void addWorld(Fnv1a& digest, const World& world) {
    for (std::size_t i = 0; i < world.height.size(); ++i) {
        digest.add(static_cast<std::int32_t>(world.height[i]));
        digest.add(world.tint[i]);
        digest.add(world.kind[i]);
        digest.add(world.spriteIndex[i]);
        // A registered demon by its id, and where in its cell it stands; an offset
        // where no demon is registered is never read.
        if (const Enemy* demon = world.occupant[i]) {
            digest.add(true);
            digest.add(demon->id);
            digest.add(world.occupantOffset[i].first);
            digest.add(world.occupantOffset[i].second);
        } else {
            digest.add(false);
        }
    }
    digest.add(world.targetCell);
    digest.add(static_cast<std::int32_t>(world.heroLevel));
    digest.add(world.prevScroll);
    digest.add(world.wavePhase);
    digest.add(static_cast<std::int32_t>(world.frameCount));
    digest.add(world.scroll);
    digest.add(world.heroCell);
    digest.add(world.won);
}

void addHero(Fnv1a& digest, const Hero& hero) {
    digest.add(hero.direction);
    digest.add(hero.health);
    digest.add(static_cast<std::int32_t>(hero.counters.size()));
    for (const std::int32_t counter : hero.counters) {
        digest.add(counter);
    }
    digest.add(hero.lightPos);
    digest.add(hero.facing);
    digest.add(static_cast<std::int32_t>(hero.pose));
    digest.add(hero.markerPhase);
}

void addEnemies(Fnv1a& digest, const EnemyMgr& enemies) {
    // The maps are ordered by id, which is the order the manager walks them in.
    digest.add(static_cast<std::int32_t>(enemies.demons.size()));
    for (const auto& [id, demon] : enemies.demons) {
        digest.add(id);
        digest.add(demon->kind);
        digest.add(demon->position);
        digest.add(demon->health);
        digest.add(demon->frame);
        digest.add(demon->needsPlacing);
    }
    digest.add(static_cast<std::int32_t>(enemies.explosions.size()));
    for (const auto& [id, effect] : enemies.explosions) {
        digest.add(id);
        digest.add(effect->position);
        digest.add(effect->phase);
        digest.add(effect->amplitude);
    }
    digest.add(enemies.lastSpawn);
    digest.add(enemies.firstUpdate);
    digest.add(enemies.lastHit);
}

} // namespace

std::uint64_t gameDigest(const Game& game) {
    Fnv1a digest;
    addWorld(digest, game.world);
    addHero(digest, *game.hero);
    addEnemies(digest, game.enemies);
    digest.add(game.control.lost);
    digest.add(game.control.parity);
    digest.add(static_cast<std::int32_t>(game.control.lastCast));
    digest.add(static_cast<std::int32_t>(game.frames));
    const GameStart run = runPosition(game.services.random);
    digest.add(run.random);
    digest.add(run.nextDemonId);
    digest.add(run.nextEffectId);
    return digest.value();
}

} // namespace Torv
