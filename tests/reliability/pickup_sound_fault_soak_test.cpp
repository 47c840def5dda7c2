// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pickup sound broken: the hero walks to the first world's nearest potion, about
// 800 frames through demon country. It needs the game near its full 60 frames a
// second (demons spawn by the clock, so a slower game meets more of them on the way),
// so it runs with the long runs, alone on the display.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

using namespace Torv;
using namespace Torv::Test;

INSTANTIATE_TEST_SUITE_P(Pickup, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::Pickup;
                         })),
                         caseName);
