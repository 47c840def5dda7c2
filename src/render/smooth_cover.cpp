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

// The texels one axis's sampling may read for scene pixel k (counted from the floor of
// the image's place): from k + first to k + last.
struct Reach {
    int first;
    int last;
};

const Reach kReaches[3] = {{-1, 1}, {-2, 0}, {-2, 1}};

struct Image {
    const std::vector<std::uint64_t>& rows; // a bit per texel, bit 0 the left column
    int width;
    int height;

    bool texel(int x, int y) const { return (rows[static_cast<std::size_t>(y)] >> x & 1) != 0; }
};

// Where every texel read is inside the image and set: the pixel then also lies wholly
// inside the quad. One word per row of the image.
std::vector<std::uint64_t> coverMask(const Image& image, Reach across, Reach down) {
    auto allSet = [&](int k, int v) {
        for (int j = down.first; j <= down.last; ++j) {
            for (int i = across.first; i <= across.last; ++i) {
                const int x = k + i;
                const int y = v + j;
                if (x < 0 || x >= image.width || y < 0 || y >= image.height || !image.texel(x, y))
                    return false;
            }
        }
        return true;
    };
    std::vector<std::uint64_t> mask(static_cast<std::size_t>(image.height), 0);
    bool any = false;
    for (int v = 0; v < image.height; ++v) {
        for (int k = 0; k < image.width; ++k) {
            if (allSet(k, v)) {
                mask[static_cast<std::size_t>(v)] |= std::uint64_t{1} << k;
                any = true;
            }
        }
    }
    if (!any)
        mask.clear();
    return mask;
}

// Where any texel read is set, the copies of the image's edges past it included: from
// one pixel before the image to two past it, since the quad reaches into the pixel past
// it and its edges may round either way. Row and bit 0 are the ones before the image.
std::vector<std::uint64_t> touchedMask(const Image& image, Reach across, Reach down) {
    auto anySet = [&](int k, int v) {
        for (int j = down.first; j <= down.last; ++j) {
            for (int i = across.first; i <= across.last; ++i) {
                if (image.texel(std::clamp(k + i, 0, image.width - 1), std::clamp(v + j, 0, image.height - 1)))
                    return true;
            }
        }
        return false;
    };
    std::vector<std::uint64_t> mask(static_cast<std::size_t>(image.height) + 3, 0);
    for (int v = -1; v <= image.height + 1; ++v) {
        const int row = v + 1;
        for (int k = -1; k <= image.width + 1; ++k) {
            if (anySet(k, v))
                mask[static_cast<std::size_t>(row)] |= std::uint64_t{1} << (k + 1);
        }
    }
    return mask;
}

} // namespace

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
    const Image opaque{opaqueRows, width, static_cast<int>(opaqueRows.size())};
    const Image visible{visibleRows, width, static_cast<int>(visibleRows.size())};
    // The changed pixels reach one before the image and two past it.
    if (width <= 0 || width + 3 > 64 || opaque.height == 0 || visible.height != opaque.height)
        return;
    for (int down = 0; down < 3; ++down) {
        for (int across = 0; across < 3; ++across) {
            const int slot = 3 * down + across;
            masks_[static_cast<std::size_t>(slot)] = coverMask(opaque, kReaches[across], kReaches[down]);
            touched_[static_cast<std::size_t>(slot)] = touchedMask(visible, kReaches[across], kReaches[down]);
        }
    }
}

const std::vector<std::uint64_t>& SmoothCover::at(sf::Vector2f corner) const {
    const float fx = corner.x - std::floor(corner.x);
    const float fy = corner.y - std::floor(corner.y);
    const int slot = 3 * reachIndex(fy) + reachIndex(fx);
    return masks_[static_cast<std::size_t>(slot)];
}

const std::vector<std::uint64_t>& SmoothCover::touchedAt(sf::Vector2f corner) const {
    const float fx = corner.x - std::floor(corner.x);
    const float fy = corner.y - std::floor(corner.y);
    const int slot = 3 * reachIndex(fy) + reachIndex(fx);
    return touched_[static_cast<std::size_t>(slot)];
}

} // namespace Torv
