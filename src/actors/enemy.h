// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One demon: crawls towards the hero's cell at 0.1 units a frame, held back by
// ground higher than 20, registered in the world's occupant layer so the world's
// drawing can draw and hurt it. Owned by the EnemyMgr only.
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector3.hpp>

#include <array>
#include <cstdint>
#include <tuple>

namespace Torv {

class TextureStore;
class World;

// The three kinds of demon, each hurt by its own element (the harm table in
// world_draw.cpp). Frame i of kind k is the image Res::kDemon0 + kDemonFrames * k + i.
namespace DemonKind {
enum : std::int32_t {
    kOctopus = 0,     // purple, one eye; burns in fire
    kBurningHead = 1, // drowns in water
    kWinged = 2,      // dark wings, yellow head; water hurts it a little
    kCount = 3,
};
} // namespace DemonKind
constexpr int kDemonFrames = 4;

// A demon's own values: plain data, which a snapshot of the game copies whole. Its
// sprites are not among them: they follow from its kind.
struct DemonState {
    std::int32_t id = 0;
    std::int32_t kind = 0;
    sf::Vector3f position{0.f, 0.f, 0.f};
    float health = 1.f;
    float frame = 0.f;
    bool needsPlacing = true;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.kind, self.position, self.health, self.frame, self.needsPlacing);
    }
    bool operator==(const DemonState& other) const { return fields(*this) == fields(other); }
};

class Enemy : public DemonState {
public:
    Enemy(TextureStore& textures, int kind);
    virtual ~Enemy() = default;

    // One step; false once the demon is dead and must be discarded.
    bool update(World& world);

    static std::int32_t nextId; // shared by every demon of the run, starts at 1

    std::array<sf::Sprite, kDemonFrames> frames;

private:
    // Registers the demon in the world's occupant layer at its cell, and takes its own
    // entry back out; both do nothing for a position that is invalid or outside.
    void enter(World& world);
    void leave(World& world) const;
};

} // namespace Torv
