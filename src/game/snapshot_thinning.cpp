// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/snapshot_thinning.h"

#include <cstddef>
#include <cstdlib>

namespace Torv {

int SnapshotThinning::leastNeeded(const std::vector<int>& frames, int focus) const {
    int least = -1;
    double leastCost = 0.0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const int frame = frames[i];
        // Without it, going back to a frame before the next snapshot (or the focus,
        // for the last) starts from the one before it.
        const int next = i + 1 < frames.size() ? frames[i + 1] : (frame > focus ? frame : focus);
        const int gap = next - frames[i - 1];
        const int distance = frame > focus ? 2 * (frame - focus) : focus - frame;
        const double cost = static_cast<double>(gap) / static_cast<double>(distance + every);
        // The older of two equal ones goes: the viewer is more likely to come back near
        // where it was lately.
        if (least < 0 || cost < leastCost) {
            least = frame;
            leastCost = cost;
        }
    }
    return least;
}

} // namespace Torv
