// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/cell_layers.h"

#include "world/world_generation.h"

#include <algorithm>

namespace Torv {

// Every cell starts as plain grey ground at height 16. The parentheses matter: braces could be
// read as a list of two values.
CellLayers::CellLayers()
    : height(kCellCount, 16), tint(kCellCount, Generation::kGrey), kind(kCellCount, Ground),
      spriteIndex(kCellCount, Look::kGround) {}

// In each initialiser the name outside the parentheses is the member and the names inside are the
// parameter.
CellLayers::CellLayers(const std::int32_t* height, const std::uint32_t* tint, const std::int32_t* kind,
                       const std::int32_t* spriteIndex)
    : height(height, height + kCellCount), tint(tint, tint + kCellCount), kind(kind, kind + kCellCount),
      spriteIndex(spriteIndex, spriteIndex + kCellCount) {}

// The pointers hold only while this object lives and its vectors are not resized.
CellLayerView CellLayers::view() {
    return {height.data(), tint.data(), kind.data(), spriteIndex.data()};
}

// Each array behind the view must already have room for kCellCount values; nothing is checked
// here.
void CellLayers::copyTo(const CellLayerView& view) const {
    std::copy(height.begin(), height.end(), view.height);
    std::copy(tint.begin(), tint.end(), view.tint);
    std::copy(kind.begin(), kind.end(), view.kind);
    std::copy(spriteIndex.begin(), spriteIndex.end(), view.spriteIndex);
}

// Counts capacity, the storage really held, rather than size.
std::size_t CellLayers::bytes() const {
    return sizeof(CellLayers) + height.capacity() * sizeof(std::int32_t) + tint.capacity() * sizeof(std::uint32_t) +
           kind.capacity() * sizeof(std::int32_t) + spriteIndex.capacity() * sizeof(std::int32_t);
}

} // namespace Torv
