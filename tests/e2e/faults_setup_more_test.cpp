// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Broken assets that a game asks for while it is set up, second half: the world's items
// and the demons.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

using namespace Torv;
using namespace Torv::Test;

INSTANTIATE_TEST_SUITE_P(GameSetUpMore, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::GameSetup && id >= 145;
                         })),
                         caseName);
