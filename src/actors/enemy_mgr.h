// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns every demon of a game: places six at the start, spawns one near the hero each
// second, steps them all in id order, applies their hits (one per 500 ms for all
// demons together) and drops the ones the world has killed.
#include "actors/enemy.h"
#include "actors/explosion.h"
#include "world/random.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>

#include <map>
#include <memory>
#include <tuple>

namespace Torv {

class TextureStore;
class SoundStore;
class Hero;
class World;

// The manager's own values besides its demons and hit effects: plain data, which a
// snapshot of the game copies whole.
struct EnemyMgrState {
    sf::Time lastSpawn;
    bool firstUpdate = true;
    sf::Time lastHit;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.lastSpawn, self.firstUpdate, self.lastHit);
    }
    bool operator==(const EnemyMgrState& other) const { return fields(*this) == fields(other); }
};

class EnemyMgr : public EnemyMgrState {
public:
    EnemyMgr(TextureStore& textures, SoundStore& sounds, Random& random = runRandom());
    virtual ~EnemyMgr() = default;

    void update(const sf::Time& elapsed, Hero& hero, World& world);

    // Draws the hit effects centred on the hero, whose image is at (144, 96 - heroLevel).
    void drawEffects(sf::RenderTarget& target, int heroLevel) const;

    TextureStore& textures;
    SoundStore& sounds;
    Random& random;
    std::map<std::int32_t, std::shared_ptr<Enemy>> demons;
    std::map<std::int32_t, std::shared_ptr<Explosion>> explosions;
};

} // namespace Torv
