// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_snapshots.h"

#include "game/game.h"
#include "world/state_fields.h"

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
    const CellLayerView view = layers.view();
    for (const ChangedCell& changed : snapshot.changed) {
        view.set(static_cast<std::size_t>(changed.index), changed.cell);
    }
    return layers;
}

} // namespace

std::size_t GameSnapshot::bytes() const {
    std::size_t heap = heapBytesOf(WorldState::fields(world)) + heapBytesOf(HeroState::fields(hero)) +
                       heapBytesOf(EnemyMgrState::fields(enemies)) + heapBytesOf(ControlState::fields(control)) +
                       heapBytesOf(RunCounters::fields(run));
    for (const DemonState& demon : demons) {
        heap += heapBytesOf(DemonState::fields(demon));
    }
    for (const Explosion& effect : explosions) {
        heap += heapBytesOf(ExplosionState::fields(effect));
    }
    return sizeof(GameSnapshot) + changed.capacity() * sizeof(ChangedCell) +
           occupied.capacity() * sizeof(OccupiedCell) + demons.capacity() * sizeof(DemonState) +
           explosions.capacity() * sizeof(Explosion) + heap;
}

std::shared_ptr<const CellLayers> copyLayers(const Game& game) {
    return std::make_shared<const CellLayers>(game.world.copyOfLayers());
}

GameSnapshot takeSnapshot(const Game& game, std::shared_ptr<const CellLayers> key) {
    const World& world = game.world;
    GameSnapshot snapshot;
    snapshot.frames = game.frames;
    snapshot.key = std::move(key);
    const CellLayers& base = *snapshot.key;
    for (std::int32_t i = 0; i < kCellCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const LayeredCell cell = world.cellAt(at);
        if (cell != base.at(at)) {
            snapshot.changed.push_back({i, cell});
        }
        if (const Enemy* demon = world.occupant[at]) {
            // Every registered demon is one the manager holds: a demon takes its own
            // entry out before it moves or is dropped.
            snapshot.occupied.push_back({i, demon->id, world.occupantOffset[at]});
        }
    }

    snapshot.world = world;
    snapshot.hero = *game.hero;
    const EnemyMgr& enemies = game.enemies;
    snapshot.demons.reserve(enemies.demons.size());
    for (const auto& [id, demon] : enemies.demons) {
        snapshot.demons.push_back(*demon);
    }
    for (const auto& [id, effect] : enemies.explosions) {
        snapshot.explosions.push_back(*effect);
    }
    snapshot.enemies = enemies;
    snapshot.control = game.control;
    snapshot.run = RunCounters::of(game);
    snapshot.tally = game.world.tally;
    return snapshot;
}

void restoreSnapshot(Game& game, const GameSnapshot& snapshot) {
    World& world = game.world;
    const CellLayerView layers = world.layers();
    snapshot.key->copyTo(layers);
    for (const ChangedCell& changed : snapshot.changed) {
        layers.set(static_cast<std::size_t>(changed.index), changed.cell);
    }
    static_cast<WorldState&>(world) = snapshot.world;

    // The hero stays the one object the world and the HUD share.
    static_cast<HeroState&>(*game.hero) = snapshot.hero;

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
        static_cast<DemonState&>(*demon) = state;
        enemies.demons.emplace(state.id, std::move(demon));
    }
    enemies.explosions.clear();
    for (const Explosion& effect : snapshot.explosions) {
        enemies.explosions.emplace(effect.id, std::make_shared<Explosion>(effect));
    }
    static_cast<EnemyMgrState&>(enemies) = snapshot.enemies;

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
    snapshot.run.restore(game);
    game.world.tally = snapshot.tally;
}

bool sameState(const GameSnapshot& a, const GameSnapshot& b) {
    return a.frames == b.frames && layersOf(a) == layersOf(b) && a.occupied == b.occupied && a.world == b.world &&
           a.hero == b.hero && a.demons == b.demons && a.explosions == b.explosions && a.enemies == b.enemies &&
           a.control == b.control && a.run == b.run && a.tally == b.tally;
}

namespace {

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
    const GameSnapshot& start = snapshots_.begin()->second;
    const std::size_t first = start.bytes() + kNodeBytes + start.key->bytes();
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
    return snapshot.bytes() + kNodeBytes + (keyShared ? 0 : snapshot.key->bytes());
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
        bytes_ -= snapshot.key->bytes();
    }
    snapshots_.erase(at);
}

} // namespace Torv
