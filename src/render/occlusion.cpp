// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/occlusion.h"

#include <algorithm>
#include <cmath>

namespace Torv {

namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

std::uint64_t lowBits(int count) {
    return count >= 64 ? kAll : (std::uint64_t{1} << count) - 1;
}

int lowestBit(std::uint64_t bits) {
    return __builtin_ctzll(bits);
}

int highestBit(std::uint64_t bits) {
    return 63 - __builtin_clzll(bits);
}

// What another pair of triangles costs the software rasteriser, in scene pixels it
// could paint in the same time (about 4 window pixels each at the game's 2x): a
// partly hidden sprite is cut into fewer, larger rectangles as long as the hidden or
// transparent texels they paint again cost less than the triangles they save.
constexpr int kPieceCost = 96;

bool wholePixel(float value) {
    return std::floor(value) == value && std::abs(value) < 1e6f;
}

} // namespace

void Occlusion::begin(const sf::View& view) {
    width_ = 0;
    height_ = 0;
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f corner = view.getCenter() - size / 2.f;
    if (view.getRotation() != 0.f || !wholePixel(size.x) || !wholePixel(size.y) || size.x <= 0.f || size.y <= 0.f ||
        size.x > 4096.f || size.y > 4096.f || !wholePixel(corner.x) || !wholePixel(corner.y))
        return;
    width_ = static_cast<int>(size.x);
    height_ = static_cast<int>(size.y);
    corner_ = {static_cast<int>(corner.x), static_cast<int>(corner.y)};
    wordsPerRow_ = (width_ + 63) / 64 + 2;
    rows_.assign(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height_), 0);
    // Everything left and right of the view counts as covered: nothing there shows.
    for (int r = 0; r < height_; ++r) {
        std::uint64_t* row = &rows_[static_cast<std::size_t>(r) * static_cast<std::size_t>(wordsPerRow_)];
        row[0] = kAll;
        for (int bit = width_ + 64; bit < 64 * wordsPerRow_; ++bit)
            row[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

std::uint64_t Occlusion::coveredBits(int row, int x, int count) const {
    if (row < 0 || row >= height_ || x < -64 || x >= width_)
        return kAll;
    const std::uint64_t* words = &rows_[static_cast<std::size_t>(row) * static_cast<std::size_t>(wordsPerRow_)];
    const int bit = x + 64;
    const int word = bit / 64;
    const int shift = bit % 64;
    std::uint64_t bits = words[word] >> shift;
    if (shift != 0)
        bits |= words[word + 1] << (64 - shift);
    return bits | ~lowBits(count);
}

void Occlusion::addCover(int row, int x, std::uint64_t bits) {
    if (row < 0 || row >= height_ || x < -64 || x >= width_)
        return;
    std::uint64_t* words = &rows_[static_cast<std::size_t>(row) * static_cast<std::size_t>(wordsPerRow_)];
    const int bit = x + 64;
    const int word = bit / 64;
    const int shift = bit % 64;
    words[word] |= bits << shift;
    if (shift != 0)
        words[word + 1] |= bits >> (64 - shift);
}

sf::IntRect Occlusion::pixelsTouched(const sf::FloatRect& bounds) const {
    // A window pixel shows the scene pixel its centre falls in. The rasteriser snaps
    // edges to a fraction of a window pixel (1/256 in Mesa's), so an edge this close to
    // a whole scene pixel may reach the pixel on its other side; the margin holds for
    // windows down to a sixteenth of the scene's width.
    constexpr float kSnap = 1.f / 16.f;
    const sf::Vector2f corner(corner_);
    const float left = std::max(std::floor(bounds.left - corner.x - kSnap), 0.f);
    const float top = std::max(std::floor(bounds.top - corner.y - kSnap), 0.f);
    const float right =
        std::min(std::floor(bounds.left + bounds.width - corner.x + kSnap) + 1.f, static_cast<float>(width_));
    const float bottom =
        std::min(std::floor(bounds.top + bounds.height - corner.y + kSnap) + 1.f, static_cast<float>(height_));
    if (!(left < right && top < bottom))
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

bool Occlusion::wholeRectCovered(const sf::IntRect& pixels) const {
    for (int row = pixels.top; row < pixels.top + pixels.height; ++row) {
        for (int x = pixels.left; x < pixels.left + pixels.width; x += 64) {
            const int count = std::min(64, pixels.left + pixels.width - x);
            if (coveredBits(row, x, count) != kAll)
                return false;
        }
    }
    return true;
}

bool Occlusion::seeWhole(const Shape& shape) {
    const sf::IntRect touched = pixelsTouched(shape.bounds);
    if (touched.width == 0 || wholeRectCovered(touched))
        return false;
    const sf::Vector2f place = shape.corner;
    if (!shape.smooth || !(std::abs(place.x) < 1e6f && std::abs(place.y) < 1e6f))
        return true;
    const SmoothCover& masks = *shape.smooth;
    const int x = static_cast<int>(std::floor(place.x)) - corner_.x;
    const int y = static_cast<int>(std::floor(place.y)) - corner_.y;
    const std::vector<std::uint64_t>& changed = masks.touchedAt(place);
    if (!changed.empty()) {
        bool shows = false;
        for (std::size_t v = 0; v < changed.size() && !shows; ++v)
            shows = (changed[v] & ~coveredBits(y - 1 + static_cast<int>(v), x - 1, 64)) != 0;
        if (!shows)
            return false;
    }
    if (shape.cover) {
        const std::vector<std::uint64_t>& rows = masks.at(place);
        for (std::size_t v = 0; v < rows.size(); ++v)
            addCover(y + static_cast<int>(v), x, rows[v]);
    }
    return true;
}

bool Occlusion::see(const Shape& shape, std::vector<sf::IntRect>& pieces) {
    pieces.clear();
    if (!active())
        return true;
    const TextureAtlas::Place* image = shape.image;
    const bool exact = image && !image->visibleRows.empty() && shape.texels.width > 0 && shape.texels.height > 0 &&
                       shape.texels.width <= 64 && shape.texels.left >= 0 && shape.texels.top >= 0 &&
                       shape.texels.left + shape.texels.width <= static_cast<int>(image->size.x) &&
                       shape.texels.top + shape.texels.height <= static_cast<int>(image->size.y);
    if (!exact)
        return seeWhole(shape);

    const int x = shape.origin.x - corner_.x;
    const int y = shape.origin.y - corner_.y;
    const int w = shape.texels.width;
    const int h = shape.texels.height;
    const std::uint64_t inside = lowBits(w);
    auto texelRow = [&](const std::vector<std::uint64_t>& rows, int v) {
        return (rows[static_cast<std::size_t>(shape.texels.top + v)] >> shape.texels.left) & inside;
    };

    // Row by row, the texels that paint something nobody paints over later; runs of
    // rows whose spans differ little become one rectangle.
    sf::IntRect open;
    bool opened = false;
    int needed = 0; // texels the open rectangle must paint
    sf::IntRect all;
    for (int v = 0; v < h; ++v) {
        const std::uint64_t need = texelRow(image->visibleRows, v) & ~coveredBits(y + v, x, w);
        if (need == 0) {
            if (opened)
                pieces.push_back(open);
            opened = false;
            continue;
        }
        const int lo = lowestBit(need);
        const int hi = highestBit(need) + 1;
        all = pieces.empty() && !opened
                  ? sf::IntRect(lo, v, hi - lo, 1)
                  : sf::IntRect(std::min(lo, all.left), all.top,
                                std::max(hi, all.left + all.width) - std::min(lo, all.left), v + 1 - all.top);
        if (opened) {
            const int unionLo = std::min(lo, open.left);
            const int unionWidth = std::max(hi, open.left + open.width) - unionLo;
            const int waste = unionWidth * (open.height + 1) - needed - (hi - lo);
            if (waste <= kPieceCost) {
                open = {unionLo, open.top, unionWidth, open.height + 1};
                needed += hi - lo;
                continue;
            }
            pieces.push_back(open);
        }
        open = {lo, v, hi - lo, 1};
        needed = hi - lo;
        opened = true;
    }
    if (opened)
        pieces.push_back(open);
    // One rectangle round everything may still beat several.
    if (pieces.size() > 1) {
        int area = 0;
        for (const sf::IntRect& piece : pieces)
            area += piece.width * piece.height;
        if (all.width * all.height - area <= kPieceCost * static_cast<int>(pieces.size() - 1)) {
            pieces.clear();
            pieces.push_back(all);
        }
    }
    if (pieces.empty())
        return false;

    if (shape.cover) {
        for (int v = 0; v < h; ++v)
            addCover(y + v, x, texelRow(image->opaqueRows, v));
    }
    if (pieces.size() == 1 && pieces[0] == sf::IntRect(0, 0, w, h))
        pieces.clear();
    return true;
}

} // namespace Torv
