// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last few frames of a win: an exit box stands higher than the hero can step up,
// and only a hero whose sprite reaches into it, or who comes onto it at the right
// pixel, touches it. Standing beside an exit with every key in hand, the planner tries
// short moves of one or two legs on the real game, put back to a snapshot after each,
// and keeps the first that wins.
#include "game/game.h"

#include <vector>

namespace Torv {

// The actions of the frames that win `game` from where it stands, shortest lead first;
// empty when no move tried wins. `game` is left as it was.
std::vector<ActionFlags> findExitApproach(Game& game);

} // namespace Torv
