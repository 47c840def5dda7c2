// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a game counts for the player's eyes only: the keys taken and the demons that
// fire and water destroyed. No frame reads it, so the game's digest leaves it out and
// recordings made before it existed still check; a snapshot keeps it for the viewer.
#include <cstdint>

namespace Torv {

struct GameTally {
    std::int32_t keysCollected = 0;
    std::int32_t demonsDestroyed = 0;

    bool operator==(const GameTally& other) const {
        return keysCollected == other.keysCollected && demonsDestroyed == other.demonsDestroyed;
    }
    bool operator!=(const GameTally& other) const { return !(*this == other); }
};

} // namespace Torv
