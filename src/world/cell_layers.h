// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four layers of a world's 65,536 cells (height, tint, kind, look): CellLayers owns
// them (a generated map for the tools, a game's snapshot), CellLayerView writes into
// layers owned elsewhere (the world's own, while it is generated). The four layers are
// named here once; everything else moves whole cells.
#include "world/tile_kind.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

namespace Torv {

// One cell across the four layers.
struct LayeredCell {
    std::int32_t height;
    std::uint32_t tint;
    std::int32_t kind;
    std::int32_t spriteIndex;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.height, self.tint, self.kind, self.spriteIndex);
    }
    bool operator==(const LayeredCell& other) const { return fields(*this) == fields(other); }
    bool operator!=(const LayeredCell& other) const { return !(*this == other); }
};

// The layers as views of 65,536 cells each.
struct CellLayerView {
    std::int32_t* height;
    std::uint32_t* tint;
    std::int32_t* kind;
    std::int32_t* spriteIndex;

    LayeredCell at(std::size_t i) const { return {height[i], tint[i], kind[i], spriteIndex[i]}; }
    void set(std::size_t i, const LayeredCell& cell) const {
        height[i] = cell.height;
        tint[i] = cell.tint;
        kind[i] = cell.kind;
        spriteIndex[i] = cell.spriteIndex;
    }
};

// Layers that own their cells, as generation's first step leaves them.
struct CellLayers {
    CellLayers();
    // A copy of 65,536 cells of each layer.
    CellLayers(const std::int32_t* height, const std::uint32_t* tint, const std::int32_t* kind,
               const std::int32_t* spriteIndex);

    CellLayerView view();
    LayeredCell at(std::size_t i) const { return {height[i], tint[i], kind[i], spriteIndex[i]}; }
    // Writes every cell into the layers `view` shows.
    void copyTo(const CellLayerView& view) const;
    // The memory the layers hold.
    std::size_t bytes() const;

    bool operator==(const CellLayers& other) const {
        return height == other.height && tint == other.tint && kind == other.kind && spriteIndex == other.spriteIndex;
    }

    std::vector<std::int32_t> height;
    std::vector<std::uint32_t> tint;
    std::vector<std::int32_t> kind;
    std::vector<std::int32_t> spriteIndex;
};

} // namespace Torv
