// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/smooth_cover.h"

#include <algorithm>
#include <cmath>

namespace Torv {

namespace {

// How far the rasteriser's rounding of places and texture coordinates may move a
// sampling point, in texels; far more than the 1/256 of a pixel it snaps to at any
// window from a sixteenth of the scene's size up.
constexpr float kSlack = 1.f / 16.f;

} // namespace

const SmoothCover::Reach SmoothCover::kReaches[3] = {{-1, 1}, {-2, 0}, {-2, 1}};

int SmoothCover::reachIndex(float fraction) {
    // The centres of a scene pixel k lie from k to k + 1, so the texel coordinate from
    // k - fraction to k + 1 - fraction; sampling reads the texels at floor(u - 1/2)
    // and one past it, for every u in that span give or take the slack.
    if (fraction <= 0.5f - kSlack)
        return 0;
    if (fraction > 0.5f + kSlack)
        return 1;
    return 2;
}

SmoothCover::SmoothCover(const std::vector<std::uint64_t>& opaqueRows, const std::vector<std::uint64_t>& visibleRows,
                         int width) {
    const int height = static_cast<int>(opaqueRows.size());
    // The changed pixels reach one before the image and two past it.
    if (width <= 0 || width + 3 > 64 || height == 0 || visibleRows.size() != opaqueRows.size())
        return;
    auto texel = [](const std::vector<std::uint64_t>& rows, int x, int y) {
        return (rows[static_cast<std::size_t>(y)] >> x & 1) != 0;
    };
    for (int down = 0; down < 3; ++down) {
        for (int across = 0; across < 3; ++across) {
            const Reach rx = kReaches[across];
            const Reach ry = kReaches[down];
            const auto index = static_cast<std::size_t>(3 * down + across);
            // Opaque: every texel read is inside the image and fully opaque, so the
            // pixel also lies wholly inside the quad.
            std::vector<std::uint64_t>& cover = masks_[index];
            cover.assign(opaqueRows.size(), 0);
            bool any = false;
            for (int v = 0; v < height; ++v) {
                for (int k = 0; k < width; ++k) {
                    bool all = true;
                    for (int j = ry.first; j <= ry.last && all; ++j) {
                        for (int i = rx.first; i <= rx.last && all; ++i) {
                            all = k + i >= 0 && k + i < width && v + j >= 0 && v + j < height &&
                                  texel(opaqueRows, k + i, v + j);
                        }
                    }
                    if (all)
                        cover[static_cast<std::size_t>(v)] |= std::uint64_t{1} << k;
                    any = any || all;
                }
            }
            if (!any)
                cover.clear();
            // Changed: a pixel from one before the image to two past it (the quad
            // reaches into the pixel past it, and its edges may round either way)
            // where any texel read, the edges' copies past the image included, is not
            // fully transparent.
            std::vector<std::uint64_t>& touched = touched_[index];
            touched.assign(opaqueRows.size() + 3, 0);
            for (int v = -1; v <= height + 1; ++v) {
                for (int k = -1; k <= width + 1; ++k) {
                    bool seen = false;
                    for (int j = ry.first; j <= ry.last && !seen; ++j) {
                        for (int i = rx.first; i <= rx.last && !seen; ++i)
                            seen =
                                texel(visibleRows, std::clamp(k + i, 0, width - 1), std::clamp(v + j, 0, height - 1));
                    }
                    if (seen)
                        touched[static_cast<std::size_t>(v + 1)] |= std::uint64_t{1} << (k + 1);
                }
            }
        }
    }
}

const std::vector<std::uint64_t>& SmoothCover::at(sf::Vector2f corner) const {
    const float fx = corner.x - std::floor(corner.x);
    const float fy = corner.y - std::floor(corner.y);
    return masks_[static_cast<std::size_t>(3 * reachIndex(fy) + reachIndex(fx))];
}

const std::vector<std::uint64_t>& SmoothCover::touchedAt(sf::Vector2f corner) const {
    const float fx = corner.x - std::floor(corner.x);
    const float fy = corner.y - std::floor(corner.y);
    return touched_[static_cast<std::size_t>(3 * reachIndex(fy) + reachIndex(fx))];
}

} // namespace Torv
