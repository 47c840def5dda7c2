// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What hides what: a sprite drawn later with opaque texels hides the texels of earlier
// sprites under them; a partly hidden sprite is cut to what still shows. Sprites are
// given from the last drawn to the first, as the batch gives them.
#include "render/occlusion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;

// An image of `rows` (one string per row, '#' opaque, '+' translucent, '.' transparent).
TextureAtlas::Place image(const std::vector<std::string>& rows) {
    TextureAtlas::Place place;
    place.size = {static_cast<unsigned>(rows[0].size()), static_cast<unsigned>(rows.size())};
    for (const std::string& row : rows) {
        std::uint64_t opaque = 0;
        std::uint64_t visible = 0;
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '#')
                opaque |= std::uint64_t{1} << x;
            if (row[x] != '.')
                visible |= std::uint64_t{1} << x;
        }
        place.opaqueRows.push_back(opaque);
        place.visibleRows.push_back(visible);
    }
    return place;
}

const TextureAtlas::Place kBlock = image({"####", "####", "####", "####"});
const TextureAtlas::Place kRing = image({"####", "#..#", "#..#", "####"});
const TextureAtlas::Place kDot = image({"....", ".++.", ".++.", "...."});
const TextureAtlas::Place kWide = image(std::vector<std::string>(4, std::string(40, '#')));

Occlusion::Shape exact(const TextureAtlas::Place& place, int x, int y, bool cover = true) {
    Occlusion::Shape shape;
    shape.image = &place;
    shape.origin = {x, y};
    shape.texels = {0, 0, static_cast<int>(place.size.x), static_cast<int>(place.size.y)};
    shape.bounds = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(place.size.x),
                    static_cast<float>(place.size.y)};
    shape.cover = cover;
    return shape;
}

Occlusion::Shape smooth(float x, float y, float w, float h) {
    Occlusion::Shape shape;
    shape.bounds = {x, y, w, h};
    return shape;
}

struct Step {
    Occlusion::Shape shape;
    bool shows;
    std::vector<sf::IntRect> pieces; // empty: the whole sprite
};

struct Case {
    const char* name;
    std::vector<Step> lastToFirst;
};

TEST(Occlusion, HidesAndCutsWhatLaterOpaqueTexelsCover) {
    const std::vector<Case> cases = {
        {"a block under a block", {{exact(kBlock, 10, 10), true, {}}, {exact(kBlock, 10, 10), false, {}}}},
        {"half under a block", {{exact(kBlock, 10, 10), true, {}}, {exact(kBlock, 12, 10), true, {{2, 0, 2, 4}}}}},
        {"under a translucent block", {{exact(kBlock, 10, 10, false), true, {}}, {exact(kBlock, 10, 10), true, {}}}},
        {"seen through a ring's hole",
         {{exact(kRing, 10, 10), true, {}}, {exact(kBlock, 10, 10), true, {{1, 1, 2, 2}}}}},
        {"only transparent texels outside the cover",
         {{exact(kBlock, 11, 11), true, {}}, {exact(kDot, 10, 10), false, {}}}},
        {"translucent texels show, cut to where they are", {{exact(kDot, 10, 10), true, {{1, 1, 2, 2}}}}},
        {"a smooth sprite wholly behind", {{exact(kWide, 0, 0), true, {}}, {smooth(10.3f, 0.f, 5.f, 1.f), false, {}}}},
        {"a smooth sprite reaching past the cover",
         {{exact(kWide, 0, 0), true, {}}, {smooth(10.3f, 2.5f, 5.f, 1.6f), true, {}}}},
        {"a smooth sprite never covers", {{smooth(10.f, 10.f, 4.f, 4.f), true, {}}, {exact(kBlock, 10, 10), true, {}}}},
        {"cut at the view's edge", {{exact(kBlock, -2, 0), true, {{2, 0, 2, 4}}}}},
        {"wholly outside the view", {{exact(kBlock, 320, 0), false, {}}}},
        // A 40x4 cover from column 40 straddles the mask's word boundary at 64.
        {"cover across a word boundary",
         {{exact(kWide, 40, 5), true, {}},
          {exact(kBlock, 62, 5), false, {}},
          {exact(kBlock, 78, 5), true, {{2, 0, 2, 4}}},
          {exact(kBlock, 62, 6), true, {{0, 3, 4, 1}}}}},
    };
    const sf::View scene(sf::FloatRect(0.f, 0.f, 320.f, 200.f));
    for (const Case& c : cases) {
        Occlusion occlusion;
        occlusion.begin(scene);
        ASSERT_TRUE(occlusion.active()) << c.name;
        for (std::size_t i = 0; i < c.lastToFirst.size(); ++i) {
            const Step& step = c.lastToFirst[i];
            std::vector<sf::IntRect> pieces;
            EXPECT_EQ(occlusion.see(step.shape, pieces), step.shows) << c.name << ", sprite " << i;
            if (step.shows) {
                EXPECT_EQ(pieces, step.pieces) << c.name << ", sprite " << i;
            }
        }
    }
}

TEST(Occlusion, HidesNothingThroughAViewOffWholePixels) {
    std::vector<sf::View> views = {sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)),
                                   sf::View(sf::FloatRect(0.5f, 0.f, 320.f, 200.f))};
    views[0].setRotation(90.f);
    for (const sf::View& view : views) {
        Occlusion occlusion;
        occlusion.begin(view);
        EXPECT_FALSE(occlusion.active());
        std::vector<sf::IntRect> pieces;
        EXPECT_TRUE(occlusion.see(exact(kBlock, 10, 10), pieces));
        EXPECT_TRUE(occlusion.see(exact(kBlock, 10, 10), pieces));
        EXPECT_TRUE(pieces.empty());
    }
}

} // namespace
