// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_speed.h"

namespace Torv {

// Moves the speed by doublings within its limits, names it, and turns it into whole frames per
// beat.
void WatchSpeed::faster() {
    if (level < kFastest) {
        ++level;
    }
}

void WatchSpeed::slower() {
    if (level > kSlowest) {
        --level;
    }
}

int WatchSpeed::framesForNextPicture() {
    // Level -2 adds 1 quarter, level 0 adds 4; the remainder carries over, so x1/2 gives 0, 1, 0,
    // 1.
    quarters_ += 1 << (level - kSlowest);
    const int frames = quarters_ / 4;
    quarters_ %= 4;
    return frames;
}

std::string WatchSpeed::label() const {
    return level >= 0 ? "x" + std::to_string(1 << level) : "x1/" + std::to_string(1 << -level);
}

} // namespace Torv
