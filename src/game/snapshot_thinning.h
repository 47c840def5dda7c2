// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which snapshot of a game to let go when the snapshots hold more memory than they may
// (GameSnapshots asks, one at a time, until they fit). The viewer goes back from the
// frame on screen, so snapshots are kept dense just behind it and ever sparser away
// from it: going back a few seconds stays cheap wherever the viewer stands, going far
// back may cost more. A pure choice over frame numbers, tested apart from any game.
#include <vector>

namespace Torv {

class SnapshotThinning {
public:
    // `every`: the frames between snapshots as they are taken.
    explicit SnapshotThinning(int every) : every(every) {}

    // Of the snapshots taken at `frames` (ascending; the first is the game's start,
    // which always stays), the one whose loss costs least with `focus` on screen: the
    // one that leaves the smallest gap for its distance from the focus. Snapshots
    // ahead of the focus count twice their distance, since only going back after
    // going forward needs them. -1 when only the first is left.
    int leastNeeded(const std::vector<int>& frames, int focus) const;

    const int every;
};

} // namespace Torv
