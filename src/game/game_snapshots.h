// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Snapshots of one game's state as it plays, so that a viewer can go back: restore the
// latest snapshot before the frame it wants, then run the recorded frames up to it.
// A snapshot is a copy of the game's plain value types, each taken whole: the world's
// own values, the hero's, each demon's, the hit effects, the demon manager's, the
// control step's, the run's counters and the game's tally. The world's layers are kept
// whole once (a key snapshot) and then as the cells that differ from it, which is all a
// game changes in a few seconds; the occupant layer as the cells where a demon stands,
// by its id.
#include "actors/enemy.h"
#include "actors/enemy_mgr.h"
#include "actors/explosion.h"
#include "actors/hero.h"
#include "game/control_step.h"
#include "game/run_counters.h"
#include "game/snapshot_thinning.h"
#include "world/cell_layers.h"
#include "world/world.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Torv {

class Game;

// One cell that differs from the key snapshot's layers.
struct ChangedCell {
    std::int32_t index;
    LayeredCell cell;

    bool operator==(const ChangedCell& other) const { return index == other.index && cell == other.cell; }
};

// A demon registered in a cell of the world's occupant layer, by the demon's id.
struct OccupiedCell {
    std::int32_t index;
    std::int32_t demonId;
    std::pair<float, float> offset;

    bool operator==(const OccupiedCell& other) const {
        return index == other.index && demonId == other.demonId && offset == other.offset;
    }
};

struct GameSnapshot {
    int frames = 0;
    std::shared_ptr<const CellLayers> key;
    std::vector<ChangedCell> changed;
    std::vector<OccupiedCell> occupied;

    WorldState world;
    HeroState hero;
    std::vector<DemonState> demons;
    std::vector<Explosion> explosions;
    EnemyMgrState enemies;
    ControlState control;
    RunCounters run;
    // Not in the digest (no frame reads it), but the viewer shows it.
    GameTally tally;

    // The memory the snapshot holds, its key snapshot not counted.
    std::size_t bytes() const;
};

// The whole layers of `game`'s world.
std::shared_ptr<const CellLayers> copyLayers(const Game& game);

// The state of `game` now, its layers as they differ from `key`.
GameSnapshot takeSnapshot(const Game& game, std::shared_ptr<const CellLayers> key);

// Puts `game` back in the state of `snapshot`, which was taken of this game.
void restoreSnapshot(Game& game, const GameSnapshot& snapshot);

// Whether two snapshots describe the same state, value by value (the key snapshots'
// layers compared as the cells they make). For tests, and for checking a viewer.
bool sameState(const GameSnapshot& a, const GameSnapshot& b);

// The snapshots of the game being watched, one every `every` frames from its start,
// together never holding more than `budget` bytes: past it, those least needed with
// the frame on screen go (SnapshotThinning), the game's first never.
class GameSnapshots {
public:
    // 64 MB: a ten-hour game in the viewer keeps dozens of snapshots of tens of
    // thousands of demons, and going back 5 s stays cheap.
    static constexpr std::size_t kBudget = std::size_t(64) << 20;

    explicit GameSnapshots(int every, std::size_t budget = kBudget) : every(every), budget(budget), thinning_(every) {}

    // Forgets the last game's snapshots and keeps `game`'s state as its first.
    void start(const Game& game);
    // Keeps a snapshot after a frame when one is due and not kept yet, and lets others
    // go as the budget asks, the frame just run being the one on screen. A snapshot
    // that would not fit beside the first alone is not kept.
    void note(const Game& game);
    // The latest snapshot taken at or before `frame`; there is always the first.
    const GameSnapshot& latestAtOrBefore(int frame) const;

    // The memory all the snapshots of this game hold, key snapshots included.
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return snapshots_.size(); }
    // The frames of the snapshots kept, in order.
    std::vector<int> frames() const;

    const int every;
    const std::size_t budget;

private:
    void keep(int frame, GameSnapshot snapshot);
    void drop(std::map<int, GameSnapshot>::iterator at);
    // The bytes `snapshot` adds, its key snapshot included unless one kept shares it.
    std::size_t addedBytes(const GameSnapshot& snapshot) const;

    std::map<int, GameSnapshot> snapshots_;
    // How many of the snapshots kept share each key snapshot.
    std::map<const CellLayers*, int> keyUsers_;
    std::size_t bytes_ = 0;
    SnapshotThinning thinning_;
};

} // namespace Torv
