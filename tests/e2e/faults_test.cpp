// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Broken assets that the game asks for at start and at the end of a game, and the four
// it never checks.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

using namespace Torv;
using namespace Torv::Test;

INSTANTIATE_TEST_SUITE_P(StartAndEnd, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::Start || momentOf(id) == Moment::NeverChecked ||
                                    momentOf(id) == Moment::GiveUp || momentOf(id) == Moment::CloseInPlay;
                         })),
                         caseName);
