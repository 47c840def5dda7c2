// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy.h"

#include "assets/texture_store.h"
#include "world/world.h"

namespace Torv {

std::int32_t Enemy::nextId = 1;

namespace {

constexpr double kStep = 0.1;
constexpr int kHighGround = 20;

bool valid(const sf::Vector3f& p) {
    return p.x >= 0.f && p.y >= 0.f && p.z >= 0.f;
}

// The cell of a valid position, or false when it lies outside the world.
bool cellOf(const sf::Vector3f& p, int& column, int& row) {
    if (!valid(p))
        return false;
    column = static_cast<int>(p.x / 16.f);
    row = static_cast<int>(p.z / 8.f);
    return World::inside(column, row);
}

bool blocked(const World& world, const sf::Vector3f& p) {
    int column = 0;
    int row = 0;
    return cellOf(p, column, row) && world.height[World::indexOf(column, row)] > kHighGround;
}

float stepTowards(float from, float to) {
    // Never at rest: on the target itself the demon steps back, and so swings around it.
    const double step = to > from ? kStep : -kStep;
    return static_cast<float>(static_cast<double>(from) + step);
}

} // namespace

Enemy::Enemy(TextureStore& textures, int kind) {
    id = nextId++;
    this->kind = kind;
    for (int i = 0; i < kDemonFrames; ++i)
        frames[static_cast<std::size_t>(i)].setTexture(textures.getTexture(Res::kDemon0 + kDemonFrames * kind + i));
}

void Enemy::enter(World& world) {
    int column = 0;
    int row = 0;
    if (!cellOf(position, column, row))
        return;
    const int i = World::indexOf(column, row);
    world.occupant[i] = this;
    world.occupantOffset[i] = {position.x - 16.f * column, position.z - 8.f * row};
}

void Enemy::leave(World& world) const {
    int column = 0;
    int row = 0;
    if (!cellOf(position, column, row))
        return;
    // Only our own entry: another demon may have taken the cell over since.
    Enemy*& entry = world.occupant[World::indexOf(column, row)];
    if (entry && entry->id == id)
        entry = nullptr;
}

bool Enemy::update(World& world) {
    if (needsPlacing) {
        needsPlacing = false;
        enter(world);
    }

    const float tx = 16.f * static_cast<float>(world.heroCell.x);
    const float tz = 8.f * static_cast<float>(world.heroCell.y);
    const float nx = stepTowards(position.x, tx);
    const float nz = stepTowards(position.z, tz);

    // High ground holds the demon back: it slides along x, and failing that along z
    // whatever lies there.
    sf::Vector3f next{nx, position.y, nz};
    if (blocked(world, next)) {
        next = {nx, position.y, position.z};
        if (blocked(world, next))
            next = {position.x, position.y, nz};
    }

    if (next.x != position.x || next.z != position.z) {
        leave(world);
        position = next;
        enter(world);
    }

    if (health <= 0.f)
        leave(world);
    return health > 0.f;
}

} // namespace Torv
