// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What hides what in one picture of sprites. The batch hands it the picture's sprites
// from the last drawn to the first; it keeps a mask of the scene pixels that sprites
// drawn later certainly paint over, says which sprites are wholly hidden, and cuts a
// partly hidden sprite down to the rectangles that still show. A sprite with an
// opaque colour counts as cover where every window pixel it paints is certainly
// opaque: drawn texel for texel (whole-pixel place, no smoothing, rotation or scale),
// with its fully opaque texels, since every window pixel then shows exactly one scene
// pixel of it at every window size; sampled smoothly and unscaled at any place, where
// every texel the sampling may read for a scene pixel is fully opaque (SmoothCover).
#include "render/smooth_cover.h"
#include "render/texture_atlas.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstdint>
#include <vector>

namespace Torv {

class Occlusion {
public:
    // What the mask needs to know of one sprite.
    struct Shape {
        sf::FloatRect bounds; // on screen, in scene coordinates
        // Set for a sprite drawn texel for texel from an image whose masks are known:
        // its top-left texel lands on scene pixel `origin`, `texels` is the part of the
        // image it shows.
        const TextureAtlas::Place* image = nullptr;
        sf::Vector2i origin;
        sf::IntRect texels;
        // Set instead for a whole image sampled smoothly and unscaled, its top-left
        // corner at `corner`: it hides what lies behind where it certainly paints
        // opaque (when `cover`), and is hidden when every pixel it may change is
        // covered (by its `bounds` where that is not known). It is never cut.
        const SmoothCover* smooth = nullptr;
        sf::Vector2f corner;
        // Its opaque texels certainly stay opaque on screen (opaque colour, alpha
        // blending, a shader that keeps the texel's alpha times the colour's).
        bool cover = false;
    };

    // Starts a picture shown through `view`. The mask works on whole scene pixels, so
    // a rotated view or one whose corner is not on a whole pixel hides nothing.
    void begin(const sf::View& view);
    bool active() const { return width_ > 0; }

    // The next sprite, going from the last drawn to the first. False when nothing of
    // it shows. Otherwise `pieces` (cleared first) receives the rectangles of the
    // sprite's texels, relative to its `texels`, that must still be drawn, or stays
    // empty when the whole sprite must be.
    bool see(const Shape& shape, std::vector<sf::IntRect>& pieces);

    // The scene pixels a sprite with these bounds may touch, relative to the view's
    // corner and clipped to it (empty when it misses the view).
    sf::IntRect pixelsTouched(const sf::FloatRect& bounds) const;

    sf::Vector2i corner() const { return corner_; }
    sf::Vector2i size() const { return {width_, height_}; }

private:
    // `count` (at most 64) mask bits of `row` from column `x` on, bit 0 first;
    // columns outside the view read as covered.
    std::uint64_t coveredBits(int row, int x, int count) const;
    void addCover(int row, int x, std::uint64_t bits);
    bool wholeRectCovered(const sf::IntRect& pixels) const;
    // `see` for a sprite that is never cut: judged by its bounds, or by its masks
    // when it is sampled smoothly.
    bool seeWhole(const Shape& shape);

    sf::Vector2i corner_;
    int width_ = 0;
    int height_ = 0;
    int wordsPerRow_ = 0;
    // Rows of the view with a word of covered bits on each side, so a sprite that
    // reaches past an edge reads and writes inside its row.
    std::vector<std::uint64_t> rows_;
};

} // namespace Torv
