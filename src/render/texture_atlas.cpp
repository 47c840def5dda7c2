// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/texture_atlas.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>

namespace Torv {

namespace {

// Two pixels of frame keep smooth sampling, which reads one pixel to each side,
// inside an image's own edge copies.
constexpr unsigned kPad = 2;
// Power-of-two pages: dividing by their size to normalise texture coordinates is exact.
constexpr unsigned kPageWidth = 256;

// Doubles up from 1, so 0 and 1 both give 1, 256 stays 256 and 257 gives 512.
unsigned powerOfTwoAtLeast(unsigned n) {
    unsigned p = 1;
    while (p < n)
        p *= 2;
    return p;
}

struct Slot {
    const sf::Texture* texture;
    unsigned x;
    unsigned y;
};

// The frame takes 2 pixels on each side, so an image may be at most 252 pixels wide or high. The
// width limit also guarantees that an image fits on an empty shelf.
bool packable(const sf::Texture& texture) {
    const sf::Vector2u size = texture.getSize();
    return size.x > 0 && size.y > 0 && size.x + 2 * kPad <= kPageWidth && size.y + 2 * kPad <= kPageWidth &&
           !texture.isRepeated() && !texture.isSrgb();
}

// Reads the lone source image, not the page, so bit 0 is the image's own left column. `place.page`
// must be set before the call, because its smoothing decides whether a SmoothCover is made.
void fillTexelMasks(const sf::Image& image, TextureAtlas::Place& place) {
    const sf::Vector2u size = image.getSize();
    if (size.x > 64)
        return;
    const sf::Uint8* pixels = image.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y) {
        std::uint64_t opaque = 0;
        std::uint64_t visible = 0;
        for (unsigned x = 0; x < size.x; ++x) {
            // Pixels are four bytes each, row after row, with alpha as the fourth.
            const sf::Uint8 alpha = pixels[4 * (static_cast<std::size_t>(y) * size.x + x) + 3];
            if (alpha == 255)
                opaque |= std::uint64_t{1} << x;
            if (alpha != 0)
                visible |= std::uint64_t{1} << x;
        }
        place.opaqueRows.push_back(opaque);
        place.visibleRows.push_back(visible);
    }
    // The union of all rows: its lowest and highest set bits are the left and right edges of the
    // visible box.
    std::uint64_t columns = 0;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < static_cast<int>(size.y); ++y) {
        const std::uint64_t row = place.visibleRows[static_cast<std::size_t>(y)];
        if (row == 0)
            continue;
        columns |= row;
        top = top < 0 ? y : top;
        bottom = y + 1;
    }
    // The bit counts are undefined for 0, so a wholly transparent image keeps its empty box. With
    // columns 1 and 2 set, left is 1 and right is 64 - 61 = 3, a width of 2.
    if (columns != 0) {
        const int left = __builtin_ctzll(columns);
        const int right = 64 - __builtin_clzll(columns);
        place.visibleBox = {left, top, right - left, bottom - top};
    }
    if (place.page->isSmooth())
        place.smoothCover = SmoothCover(place.opaqueRows, place.visibleRows, static_cast<int>(size.x));
}

} // namespace

TextureAtlas::TextureAtlas(const std::vector<const sf::Texture*>& textures) {
    // One pass, and at most one page, for each smoothing setting.
    for (const bool smooth : {false, true}) {
        std::vector<const sf::Texture*> members;
        for (const sf::Texture* texture : textures) {
            if (texture && texture->isSmooth() == smooth && packable(*texture) &&
                std::find(members.begin(), members.end(), texture) == members.end())
                members.push_back(texture);
        }
        if (members.empty())
            continue;

        // Shelves, left to right and top to bottom.
        std::vector<Slot> slots;
        unsigned x = 0;
        unsigned y = 0;
        unsigned shelf = 0;
        for (const sf::Texture* texture : members) {
            const unsigned w = texture->getSize().x + 2 * kPad;
            const unsigned h = texture->getSize().y + 2 * kPad;
            // Three images 124 wide take 128 each with their frames: the first two fill a shelf,
            // and the third starts the next one below the tallest of them.
            if (x + w > kPageWidth) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            slots.push_back({texture, x, y});
            x += w;
            shelf = std::max(shelf, h);
        }
        const unsigned pageHeight = powerOfTwoAtLeast(y + shelf);
        // Giving up on a page leaves its textures out of `places_`, so find returns null for them.
        if (pageHeight > sf::Texture::getMaximumSize())
            continue;

        sf::Image image;
        image.create(kPageWidth, pageHeight, sf::Color::Transparent);
        std::vector<sf::Image> sources;
        for (const Slot& slot : slots) {
            sources.push_back(slot.texture->copyToImage());
            const sf::Image& source = sources.back();
            const sf::Vector2u size = source.getSize();
            for (unsigned py = 0; py < size.y + 2 * kPad; ++py) {
                for (unsigned px = 0; px < size.x + 2 * kPad; ++px) {
                    // Worked in int, since `px - kPad` would wrap round in unsigned at the left
                    // frame. For an image 10 wide, px 0 to 2 read column 0 and px 11 to 13 read
                    // column 9.
                    const unsigned sx =
                        std::clamp(static_cast<int>(px) - static_cast<int>(kPad), 0, static_cast<int>(size.x) - 1);
                    const unsigned sy =
                        std::clamp(static_cast<int>(py) - static_cast<int>(kPad), 0, static_cast<int>(size.y) - 1);
                    image.setPixel(slot.x + px, slot.y + py, source.getPixel(sx, sy));
                }
            }
        }
        auto page = std::make_unique<sf::Texture>();
        if (!page->loadFromImage(image))
            continue;
        page->setSmooth(smooth);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Slot& slot = slots[i];
            // Places are entered only once the page has loaded. Elements of an unordered_map stay
            // where they are when it grows, so the pointers find gives out outlast later
            // insertions.
            Place& place = places_[slot.texture];
            place = {page.get(),
                     sf::Vector2f(static_cast<float>(slot.x + kPad), static_cast<float>(slot.y + kPad)),
                     slot.texture->getSize(),
                     {},
                     {},
                     {},
                     {}};
            fillTexelMasks(sources[i], place);
        }
        // Moving the unique_ptr leaves the texture itself in place, so the page pointers stored
        // above stay valid.
        pages.push_back(std::move(page));
    }
}

const TextureAtlas::Place* TextureAtlas::find(const sf::Texture* texture) const {
    const auto it = places_.find(texture);
    return it == places_.end() ? nullptr : &it->second;
}

} // namespace Torv
