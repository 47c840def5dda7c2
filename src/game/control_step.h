// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one frame's actions do to the hero: spend spell charges, note giving up, step
// the camera by at most a pixel per axis, turn the hero, and land last frame's spell
// on the cell in front of him. Also the camera split that World::draw is called with.
#include "game/action_flags.h"

#include <cstdint>
#include <tuple>

namespace Torv {

class Hero;
class World;
class SoundStore;

// The spells by number, as ControlState::lastCast records them; what each costs and
// makes of the target cell is the spell table in control_step.cpp.
enum Spell : int {
    kNoSpell = 0,
    kFireSpell = 1,
    kWaterSpell = 2,
    kStoneSpell = 3,
};

// Loop state the step reads and writes; reset at the start of every game.
struct ControlState {
    bool lost = false;
    bool parity = false;
    std::int32_t lastCast = kNoSpell;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) { return std::tie(self.lost, self.parity, self.lastCast); }
    bool operator==(const ControlState& other) const { return fields(*this) == fields(other); }
};

void controlStep(ActionFlags flags, ControlState& state, Hero& hero, World& world, SoundStore& sounds);

// A scroll coordinate split into a cell and the pixel remainder within it.
struct CellSplit {
    int cell;
    int rem;
};
CellSplit splitCoordinate(int p, int cellSize);

struct CameraSplit {
    int shiftX, shiftY, firstColumn, firstRow;
};
CameraSplit splitCamera(int scrollX, int scrollY);

} // namespace Torv
