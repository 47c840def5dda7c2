// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of a demon's hit broken.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

using namespace Torv;
using namespace Torv::Test;

INSTANTIATE_TEST_SUITE_P(DemonsHitSound, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return id == Res::kHitSound;
                         })),
                         caseName);
