// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_fixture.h"

#include "assets/resource_ids.h"
#include "support/fake_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Torv::Test {

// Supplies whole-game tests with a resource table that has a real font, and scores how much of a
// card can be seen in a picture of the view. The table is a copy of the fake one with the font's
// bytes added, built once. The score maps each pixel of the picture back into the card and
// compares the colours there.
const MemoryResourceTable& gameAssets() {
    static const MemoryResourceTable table = [] {
        MemoryResourceTable built = fakeAssets();
        const ResourceLookup font = embeddedResources().lookup(Res::kFont);
        built.put(Res::kFont, std::string(reinterpret_cast<const char*>(font.data), font.size));
        return built;
    }();
    return table;
}

double cardShown(const sf::Image& picture, const sf::Image& card, float scale, float degrees) {
    // The angle is negated because the loop goes from the picture back to the card.
    const double angle = -static_cast<double>(degrees) * M_PI / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    int bright = 0;
    int matched = 0;
    // Only the part of the view that the turned and scaled card can cover.
    const double reach = std::abs(scale) * std::hypot(card.getSize().x / 2.0, card.getSize().y / 2.0) + 1.0;
    // For a 320x200 card at scale 0.1 the reach is about 19.9, so only columns 140 to 178 are
    // visited. Clamping at 0 comes before the cast, as a negative value doesn't fit an unsigned.
    const unsigned left = static_cast<unsigned>(std::max(0.0, 160.0 - reach));
    const unsigned top = static_cast<unsigned>(std::max(0.0, 100.0 - reach));
    const unsigned right = static_cast<unsigned>(std::min<double>(picture.getSize().x, 160.0 + reach));
    const unsigned bottom = static_cast<unsigned>(std::min<double>(picture.getSize().y, 100.0 + reach));
    for (unsigned y = top; y < bottom; ++y) {
        for (unsigned x = left; x < right; ++x) {
            // From the view back into the card: undo the turn and the scale about (160, 100).
            const double vx = x + 0.5 - 160.0;
            const double vy = y + 0.5 - 100.0;
            // At scale 0.5 without a turn, pixel (170, 100) has its centre 10.5 right of and 0.5
            // below the middle, which leads to card position (181, 101).
            const double cx = (vx * c - vy * s) / scale + 160.0;
            const double cy = (vx * s + vy * c) / scale + 100.0;
            if (cx < 0 || cy < 0 || cx >= card.getSize().x || cy >= card.getSize().y) {
                continue;
            }
            const sf::Color expected = card.getPixel(static_cast<unsigned>(cx), static_cast<unsigned>(cy));
            // Dark card pixels would also match a dark background, so they count neither for nor
            // against.
            if (expected.r + expected.g + expected.b < 300) {
                continue;
            }
            ++bright;
            const sf::Color actual = picture.getPixel(x, y);
            if (std::abs(actual.r - expected.r) < 60 && std::abs(actual.g - expected.g) < 60 &&
                std::abs(actual.b - expected.b) < 60) {
                ++matched;
            }
        }
    }
    // No bright pixel in reach counts as no match and avoids dividing by zero.
    return bright ? static_cast<double>(matched) / bright : 0.0;
}

} // namespace Torv::Test
