// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Broken assets that a game asks for while it is set up, first half: the hero, the
// world's blocks and the display's pictures.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

using namespace Torv;
using namespace Torv::Test;

INSTANTIATE_TEST_SUITE_P(GameSetUp, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::GameSetup && id < 145;
                         })),
                         caseName);
