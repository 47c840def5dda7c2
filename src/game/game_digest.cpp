// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_digest.h"

#include "game/game.h"
#include "world/state_fields.h"

#include <cstring>
#include <vector>

namespace Torv {

namespace {

// FNV-1a's step taken over whole 64-bit words rather than bytes: a digest is taken
// every second of play and often while a viewer runs frames undrawn, and a word at a
// time is eight times fewer steps. Each step (xor, then a multiplication by an odd
// number) is one-to-one in the word it takes, so a state that differs in one value
// always gives another digest.
class Fnv1a {
public:
    void add(std::uint64_t word) { hash_ = (hash_ ^ word) * kPrime; }
    void add(std::uint32_t value) { add(static_cast<std::uint64_t>(value)); }
    void add(std::int32_t value) { add(static_cast<std::uint32_t>(value)); }
    void add(std::int64_t value) { add(static_cast<std::uint64_t>(value)); }
    void add(bool value) { add(static_cast<std::uint64_t>(value ? 1 : 0)); }
    // The float's bits: a state that differs in the last bit differs.
    void add(float value) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    // Two 32-bit values in one step.
    void add(std::uint32_t low, std::uint32_t high) {
        add(static_cast<std::uint64_t>(low) | static_cast<std::uint64_t>(high) << 32);
    }
    void add(sf::Vector2i value) { add(static_cast<std::uint32_t>(value.x), static_cast<std::uint32_t>(value.y)); }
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
    // Its length, then each value.
    void add(const std::vector<std::int32_t>& values) {
        add(static_cast<std::int32_t>(values.size()));
        for (const std::int32_t value : values) {
            add(value);
        }
    }

    // Every field of a state struct, in the order its `fields()` lists them.
    template <class Fields> void addFields(const Fields& fields) {
        forEachField(fields, [this](const auto& field) { add(field); });
    }
    // The same for fields of 32 bits each, two to a step.
    template <class Fields> void addPairedFields(const Fields& fields) {
        std::uint32_t low = 0;
        bool half = false;
        forEachField(fields, [&](const auto& field) {
            static_assert(sizeof field == sizeof low);
            const auto value = static_cast<std::uint32_t>(field);
            if (half) {
                add(low, value);
            } else {
                low = value;
            }
            half = !half;
        });
        if (half) {
            add(low);
        }
    }

    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = 14695981039346656037ull;
};

void addWorld(Fnv1a& digest, const World& world) {
    for (std::size_t i = 0; i < world.height.size(); ++i) {
        const LayeredCell cell = world.cellAt(i);
        digest.addPairedFields(LayeredCell::fields(cell));
    }
    // The demons registered in cells, by cell and id, and where in its cell each
    // stands; an offset where no demon is registered is never read.
    for (std::size_t i = 0; i < world.occupant.size(); ++i) {
        if (const Enemy* demon = world.occupant[i]) {
            digest.add(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(demon->id));
            digest.add(world.occupantOffset[i].first);
            digest.add(world.occupantOffset[i].second);
        }
    }
    digest.addFields(WorldState::fields(world));
}

void addEnemies(Fnv1a& digest, const EnemyMgr& enemies) {
    // The maps are ordered by id, which is the order the manager walks them in.
    digest.add(static_cast<std::int32_t>(enemies.demons.size()));
    for (const auto& [id, demon] : enemies.demons) {
        digest.addFields(DemonState::fields(*demon));
    }
    digest.add(static_cast<std::int32_t>(enemies.explosions.size()));
    for (const auto& [id, effect] : enemies.explosions) {
        digest.addFields(ExplosionState::fields(*effect));
    }
    digest.addFields(EnemyMgrState::fields(enemies));
}

} // namespace

std::uint64_t gameDigest(const Game& game) {
    Fnv1a digest;
    addWorld(digest, game.world);
    digest.addFields(HeroState::fields(*game.hero));
    addEnemies(digest, game.enemies);
    digest.addFields(ControlState::fields(game.control));
    digest.add(static_cast<std::int32_t>(game.frames));
    const RunCounters run = RunCounters::of(game);
    digest.addFields(RunCounters::fields(run));
    return digest.value();
}

} // namespace Torv
