// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One frame of a game as the win planner plays it: every rule of the frame, undrawn
// and unheard, on the replay script's clock of 1/60 s a frame, so that the script it
// writes replays to the same state.
#include "game/game.h"

namespace Torv {

void playPlannedFrame(Game& game, ActionFlags flags);

} // namespace Torv
