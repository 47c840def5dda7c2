// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assets compiled into the executable, as the build lists them from assets/ostravel.rc.
// Only the resource table reads this; everything else looks assets up through it.
#include <cstddef>
#include <cstdint>

namespace Torv {

struct EmbeddedAsset {
    std::int32_t id;
    const unsigned char* begin;
    const unsigned char* end;
};

extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;

} // namespace Torv
