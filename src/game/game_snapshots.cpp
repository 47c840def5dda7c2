// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_snapshots.h"

#include "game/game.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Torv {

namespace {

// A snapshot whose changed cells pass this many starts a new key snapshot: a changed
// cell costs 20 bytes, a key snapshot a megabyte.
constexpr std::size_t kRekeyCells = kCellCount / 8;

CellLayers layersOf(const GameSnapshot& snapshot) {
    CellLayers layers = *snapshot.key;
    for (const ChangedCell& cell : snapshot.changed) {
        const auto i = static_cast<std::size_t>(cell.index);
        layers.height[i] = cell.height;
        layers.tint[i] = cell.tint;
        layers.kind[i] = cell.kind;
        layers.look[i] = cell.look;
    }
    return layers;
}

bool sameHero(const Hero& a, const Hero& b) {
    return a.direction == b.direction && a.health == b.health && a.counters == b.counters && a.lightPos == b.lightPos &&
           a.facing == b.facing && a.pose == b.pose && a.markerPhase == b.markerPhase;
}

bool sameDemon(const DemonState& a, const DemonState& b) {
    return a.id == b.id && a.kind == b.kind && a.position == b.position && a.health == b.health && a.frame == b.frame &&
           a.needsPlacing == b.needsPlacing;
}

bool sameExplosion(const Explosion& a, const Explosion& b) {
    return a.id == b.id && a.position == b.position && a.phase == b.phase && a.amplitude == b.amplitude;
}

bool sameOccupied(const OccupiedCell& a, const OccupiedCell& b) {
    return a.index == b.index && a.demonId == b.demonId && a.offset == b.offset;
}

template <typename T, typename Same> bool allSame(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

} // namespace

std::size_t GameSnapshot::bytes() const {
    return sizeof(GameSnapshot) + changed.capacity() * sizeof(ChangedCell) +
           occupied.capacity() * sizeof(OccupiedCell) + demons.capacity() * sizeof(DemonState) +
           explosions.capacity() * sizeof(Explosion) +
           (hero ? hero->counters.capacity() * sizeof(std::int32_t) + hero->poses.capacity() * sizeof(sf::Sprite) : 0);
}

std::shared_ptr<const CellLayers> copyLayers(const Game& game) {
    const World& world = game.world;
    auto layers = std::make_shared<CellLayers>();
    layers->height.assign(world.height.begin(), world.height.end());
    layers->tint = world.tint;
    layers->kind = world.kind;
    layers->look = world.spriteIndex;
    return layers;
}

GameSnapshot takeSnapshot(const Game& game, std::shared_ptr<const CellLayers> key) {
    const World& world = game.world;
    GameSnapshot snapshot;
    snapshot.frames = game.frames;
    snapshot.key = std::move(key);
    const CellLayers& base = *snapshot.key;
    for (std::int32_t i = 0; i < kCellCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (world.height[at] != base.height[at] || world.tint[at] != base.tint[at] || world.kind[at] != base.kind[at] ||
            world.spriteIndex[at] != base.look[at]) {
            snapshot.changed.push_back({i, world.height[at], world.tint[at], world.kind[at], world.spriteIndex[at]});
        }
        if (const Enemy* demon = world.occupant[at]) {
            // Every registered demon is one the manager holds: a demon takes its own
            // entry out before it moves or is dropped.
            snapshot.occupied.push_back({i, demon->id, world.occupantOffset[at]});
        }
    }

    snapshot.targetCell = world.targetCell;
    snapshot.heroLevel = world.heroLevel;
    snapshot.prevScroll = world.prevScroll;
    snapshot.wavePhase = world.wavePhase;
    snapshot.frameCount = world.frameCount;
    snapshot.scroll = world.scroll;
    snapshot.heroCell = world.heroCell;
    snapshot.won = world.won;

    snapshot.hero = *game.hero;
    const EnemyMgr& enemies = game.enemies;
    snapshot.demons.reserve(enemies.demons.size());
    for (const auto& [id, demon] : enemies.demons) {
        snapshot.demons.push_back({id, demon->kind, demon->position, demon->health, demon->frame, demon->needsPlacing});
    }
    for (const auto& [id, effect] : enemies.explosions) {
        snapshot.explosions.push_back(*effect);
    }
    snapshot.lastSpawn = enemies.lastSpawn;
    snapshot.firstUpdate = enemies.firstUpdate;
    snapshot.lastHit = enemies.lastHit;
    snapshot.control = game.control;

    snapshot.random = game.services.random.state;
    snapshot.nextDemonId = Enemy::nextId;
    snapshot.nextExplosionId = Explosion::nextId;
    return snapshot;
}

void restoreSnapshot(Game& game, const GameSnapshot& snapshot) {
    World& world = game.world;
    const CellLayers& base = *snapshot.key;
    std::copy(base.height.begin(), base.height.end(), world.height.begin());
    world.tint = base.tint;
    world.kind = base.kind;
    world.spriteIndex = base.look;
    for (const ChangedCell& cell : snapshot.changed) {
        const auto i = static_cast<std::size_t>(cell.index);
        world.height[i] = cell.height;
        world.tint[i] = cell.tint;
        world.kind[i] = cell.kind;
        world.spriteIndex[i] = cell.look;
    }

    world.targetCell = snapshot.targetCell;
    world.heroLevel = snapshot.heroLevel;
    world.prevScroll = snapshot.prevScroll;
    world.wavePhase = snapshot.wavePhase;
    world.frameCount = snapshot.frameCount;
    world.scroll = snapshot.scroll;
    world.heroCell = snapshot.heroCell;
    world.won = snapshot.won;

    // The hero stays the one object the world and the HUD share.
    *game.hero = *snapshot.hero;

    // A restore makes hundreds of demons at once, and a demon made anew loads its four
    // images again: each is copied from one demon of its kind instead, which differs
    // from it only in the plain data set below.
    EnemyMgr& enemies = game.enemies;
    std::array<std::shared_ptr<const Enemy>, DemonKind::kCount> likeness;
    for (const auto& [id, demon] : enemies.demons) {
        if (demon->kind >= 0 && demon->kind < DemonKind::kCount && !likeness[static_cast<std::size_t>(demon->kind)]) {
            likeness[static_cast<std::size_t>(demon->kind)] = demon;
        }
    }
    enemies.demons.clear();
    for (const DemonState& state : snapshot.demons) {
        const bool known = state.kind >= 0 && state.kind < DemonKind::kCount;
        if (known && !likeness[static_cast<std::size_t>(state.kind)]) {
            likeness[static_cast<std::size_t>(state.kind)] = std::make_shared<Enemy>(enemies.textures, state.kind);
        }
        auto demon = known ? std::make_shared<Enemy>(*likeness[static_cast<std::size_t>(state.kind)])
                           : std::make_shared<Enemy>(enemies.textures, state.kind);
        demon->id = state.id;
        demon->kind = state.kind;
        demon->position = state.position;
        demon->health = state.health;
        demon->frame = state.frame;
        demon->needsPlacing = state.needsPlacing;
        enemies.demons.emplace(state.id, std::move(demon));
    }
    enemies.explosions.clear();
    for (const Explosion& effect : snapshot.explosions) {
        enemies.explosions.emplace(effect.id, std::make_shared<Explosion>(effect));
    }
    enemies.lastSpawn = snapshot.lastSpawn;
    enemies.firstUpdate = snapshot.firstUpdate;
    enemies.lastHit = snapshot.lastHit;

    // The occupant layer points at the demons just made. An offset is only read where a
    // demon is registered, and written whenever one registers, so the others may stay.
    std::fill(world.occupant.begin(), world.occupant.end(), nullptr);
    for (const OccupiedCell& cell : snapshot.occupied) {
        const auto found = enemies.demons.find(cell.demonId);
        if (found == enemies.demons.end()) {
            throw std::logic_error("a snapshot registers a demon it does not hold");
        }
        world.occupant[static_cast<std::size_t>(cell.index)] = found->second.get();
        world.occupantOffset[static_cast<std::size_t>(cell.index)] = cell.offset;
    }

    game.control = snapshot.control;
    game.frames = snapshot.frames;
    game.services.random.state = snapshot.random;
    Enemy::nextId = snapshot.nextDemonId;
    Explosion::nextId = snapshot.nextExplosionId;
}

bool sameState(const GameSnapshot& a, const GameSnapshot& b) {
    const CellLayers la = layersOf(a);
    const CellLayers lb = layersOf(b);
    return a.frames == b.frames && la.height == lb.height && la.tint == lb.tint && la.kind == lb.kind &&
           la.look == lb.look && allSame(a.occupied, b.occupied, sameOccupied) && a.targetCell == b.targetCell &&
           a.heroLevel == b.heroLevel && a.prevScroll == b.prevScroll && a.wavePhase == b.wavePhase &&
           a.frameCount == b.frameCount && a.scroll == b.scroll && a.heroCell == b.heroCell && a.won == b.won &&
           a.hero.has_value() == b.hero.has_value() && (!a.hero || sameHero(*a.hero, *b.hero)) &&
           allSame(a.demons, b.demons, sameDemon) && allSame(a.explosions, b.explosions, sameExplosion) &&
           a.lastSpawn == b.lastSpawn && a.firstUpdate == b.firstUpdate && a.lastHit == b.lastHit &&
           a.control.lost == b.control.lost && a.control.parity == b.control.parity &&
           a.control.lastCast == b.control.lastCast && a.random == b.random && a.nextDemonId == b.nextDemonId &&
           a.nextExplosionId == b.nextExplosionId;
}

namespace {

// A key snapshot's four layers.
constexpr std::size_t kKeyBytes = sizeof(CellLayers) + kCellCount * (sizeof(std::int32_t) * 3 + sizeof(std::uint32_t));
// What the map spends on each snapshot besides the snapshot itself: a node's links.
constexpr std::size_t kNodeBytes = 4 * sizeof(void*);

} // namespace

void GameSnapshots::start(const Game& game) {
    snapshots_.clear();
    keyUsers_.clear();
    bytes_ = 0;
    keep(game.frames, takeSnapshot(game, copyLayers(game)));
}

void GameSnapshots::note(const Game& game) {
    if (game.frames % every != 0 || snapshots_.count(game.frames) != 0) {
        return;
    }
    // Against the key of the snapshot before it, so that a game gone back and run on
    // again shares the keys it had.
    GameSnapshot snapshot = takeSnapshot(game, latestAtOrBefore(game.frames).key);
    if (snapshot.changed.size() > kRekeyCells) {
        snapshot = takeSnapshot(game, copyLayers(game));
    }
    snapshot.changed.shrink_to_fit();
    snapshot.occupied.shrink_to_fit();
    const std::size_t first = snapshots_.begin()->second.bytes() + kNodeBytes + kKeyBytes;
    if (first + addedBytes(snapshot) > budget) {
        return;
    }
    keep(game.frames, std::move(snapshot));
    while (bytes_ > budget) {
        const int least = thinning_.leastNeeded(frames(), game.frames);
        if (least < 0) {
            break;
        }
        drop(snapshots_.find(least));
    }
}

const GameSnapshot& GameSnapshots::latestAtOrBefore(int frame) const {
    auto after = snapshots_.upper_bound(frame);
    if (after == snapshots_.begin()) {
        throw std::logic_error("no snapshot that early");
    }
    return std::prev(after)->second;
}

std::vector<int> GameSnapshots::frames() const {
    std::vector<int> frames;
    frames.reserve(snapshots_.size());
    for (const auto& [frame, snapshot] : snapshots_) {
        frames.push_back(frame);
    }
    return frames;
}

std::size_t GameSnapshots::addedBytes(const GameSnapshot& snapshot) const {
    const bool keyShared = keyUsers_.count(snapshot.key.get()) != 0;
    return snapshot.bytes() + kNodeBytes + (keyShared ? 0 : kKeyBytes);
}

void GameSnapshots::keep(int frame, GameSnapshot snapshot) {
    bytes_ += addedBytes(snapshot);
    ++keyUsers_[snapshot.key.get()];
    snapshots_.insert_or_assign(frame, std::move(snapshot));
}

void GameSnapshots::drop(std::map<int, GameSnapshot>::iterator at) {
    const GameSnapshot& snapshot = at->second;
    bytes_ -= snapshot.bytes() + kNodeBytes;
    const auto users = keyUsers_.find(snapshot.key.get());
    if (--users->second == 0) {
        keyUsers_.erase(users);
        bytes_ -= kKeyBytes;
    }
    snapshots_.erase(at);
}

} // namespace Torv
