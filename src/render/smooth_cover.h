// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an image sampled smoothly, unscaled, at any place paints nothing but its own
// fully opaque texels. A window pixel shows the scene pixel its centre falls in, and
// smooth sampling reads the two texels round that centre on each axis: over all the
// centres a scene pixel may hold, that is three texels on each axis, and four when the
// image stands about half a pixel off the grid (the rasteriser's rounding may then go
// either way). Where every one of those texels is fully opaque, the pixel is painted
// opaque whatever lay under it. Which three or four depends only on the fraction of
// the image's place, so the masks for every case are made once per image.
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Torv {

class SmoothCover {
public:
    SmoothCover() = default;
    // From an image's fully opaque texels and its texels that are not fully
    // transparent, one word per row, bit 0 the left column.
    SmoothCover(const std::vector<std::uint64_t>& opaqueRows, const std::vector<std::uint64_t>& visibleRows, int width);

    // The scene pixels the image certainly paints opaque when its top-left corner
    // stands at `corner`: one word per row of the image, bit 0 the column of
    // floor(corner.x), row 0 the row of floor(corner.y). Empty when there are none.
    const std::vector<std::uint64_t>& at(sf::Vector2f corner) const;
    // The scene pixels the image may change at all: where any texel the sampling may
    // read, the copies of its edges included, is not fully transparent. One word per
    // row from the row before floor(corner.y) to the second after the image, bit 0
    // the column before floor(corner.x). Empty for images over 61 texels wide.
    const std::vector<std::uint64_t>& touchedAt(sf::Vector2f corner) const;

private:
    // By the reach on each axis: 0 for texels k-1..k+1, 1 for k-2..k, 2 for k-2..k+1.
    static int reachIndex(float fraction);
    std::array<std::vector<std::uint64_t>, 9> masks_;
    std::array<std::vector<std::uint64_t>, 9> touched_;
};

} // namespace Torv
