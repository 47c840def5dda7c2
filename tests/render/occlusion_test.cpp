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
    // The width is taken from the first row, so `rows` must not be empty and the strings should be
    // equally long. Each row becomes two 64-bit words, which limits a test image to 64 columns: a
    // shift by 64 or more is undefined.
    TextureAtlas::Place place;
    place.size = {static_cast<unsigned>(rows[0].size()), static_cast<unsigned>(rows.size())};
    for (const std::string& row : rows) {
        std::uint64_t opaque = 0;
        std::uint64_t visible = 0;
        for (std::size_t x = 0; x < row.size(); ++x) {
            // Bit x stands for column x, so the leftmost texel is the lowest bit: "#..#" gives the
            // opaque word 1001 in binary, which is 9. A '#' also passes the test below, so opaque
            // texels are a subset of the visible ones.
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

// Shapes keep the address of their image, so these live at namespace scope and outlast every test
// that points at them.
const TextureAtlas::Place kBlock = image({"####", "####", "####", "####"});
const TextureAtlas::Place kRing = image({"####", "#..#", "#..#", "####"});
const TextureAtlas::Place kDot = image({"....", ".++.", ".++.", "...."});
const TextureAtlas::Place kWide = image(std::vector<std::string>(4, std::string(40, '#')));

// Places the whole image unscaled, one texel to one scene pixel, with its top left corner on a
// whole pixel. With `cover` false the sprite can still be hidden or cut, but it hides nothing
// itself, as when drawn in a translucent colour.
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

// Gives nothing but the bounds, with neither an image nor masks. Such a sprite can be judged only
// by its rectangle: it may be hidden as a whole, but it is not cut and covers nothing.
Occlusion::Shape smooth(float x, float y, float w, float h) {
    Occlusion::Shape shape;
    shape.bounds = {x, y, w, h};
    return shape;
}

// The pieces are in the image's own texels, not in scene pixels. A block at column 12 behind one
// at column 10 loses columns 12 and 13, so what remains starts at its texel 2: {2, 0, 2, 4}.
struct Step {
    Occlusion::Shape shape;
    bool shows;
    std::vector<sf::IntRect> pieces; // empty: the whole sprite
};

struct Case {
    const char* name;
    std::vector<Step> lastToFirst;
};

// Each call to see both asks about a sprite and adds its cover for the ones that follow, so the
// order within a case matters. In the last case the cover fills columns 40 to 79 and rows 5 to 8.
// The block at column 78 keeps its columns 80 and 81, which are texels 2 and 3; the block at row 6
// keeps only row 9, its texel row 3.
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
        // A new mask for every case, so no cover carries over from the case before.
        Occlusion occlusion;
        occlusion.begin(scene);
        ASSERT_TRUE(occlusion.active()) << c.name;
        for (std::size_t i = 0; i < c.lastToFirst.size(); ++i) {
            const Step& step = c.lastToFirst[i];
            std::vector<sf::IntRect> pieces;
            EXPECT_EQ(occlusion.see(step.shape, pieces), step.shows) << c.name << ", sprite " << i;
            // The pieces mean something only for a sprite that shows; for a hidden one their
            // content is left unchecked.
            if (step.shows) {
                EXPECT_EQ(pieces, step.pieces) << c.name << ", sprite " << i;
            }
        }
    }
}

// Sprites sampled smoothly at fractional places. A scene pixel's window pixels have
// their centres anywhere in it, and smooth sampling reads the texels round each centre:
// three on each axis, four when the place is about half a pixel off the grid.
const TextureAtlas::Place kSolid = image(std::vector<std::string>(8, std::string(8, '#')));
// The hole is texels 3 and 4 on both axes. Every scene pixel whose sampling may read one of them
// must stay uncovered, so the gap in the cover is wider than the hole itself.
const TextureAtlas::Place kHollow =
    image({"########", "########", "########", "###..###", "###..###", "########", "########", "########"});
const TextureAtlas::Place kSpeck =
    image({"........", "........", "........", "...++...", "...++...", "........", "........", "........"});
// Its visible texels lie in the last column, so sampling past the right edge of the image still
// meets a visible texel.
const TextureAtlas::Place kEdge = image({"...+", "...+", "...+", "...+"});
// A probe of one texel: whether it shows tells whether that single scene pixel is covered.
const TextureAtlas::Place kPixel = image({"#"});

// `corner` keeps the fractional place, since the fraction decides which texels are read. The shape
// holds the address of `masks`, so they must be built from the same `place` and outlive the shape.
Occlusion::Shape smoothAt(const TextureAtlas::Place& place, const SmoothCover& masks, float x, float y,
                          bool cover = true) {
    Occlusion::Shape shape;
    shape.bounds = {x, y, static_cast<float>(place.size.x), static_cast<float>(place.size.y)};
    shape.smooth = &masks;
    shape.corner = {x, y};
    shape.cover = cover;
    return shape;
}

SmoothCover masksOf(const TextureAtlas::Place& place) {
    return SmoothCover(place.opaqueRows, place.visibleRows, static_cast<int>(place.size.x));
}

// At 10.3 the centres within pixel 11 read texels 0 to 2 and those within pixel 16 read texels 5
// to 7, all inside the 8 texel image, so both are covered. Pixel 10 would read texel -1 and pixel
// 17 texel 8, so what lies behind them still shows.
TEST(Occlusion, SmoothSpritesCoverWhereEveryTexelReadIsOpaque) {
    // Named locals rather than temporaries, because the shapes in the table below point at them.
    const SmoothCover solid = masksOf(kSolid);
    const SmoothCover hollow = masksOf(kHollow);
    struct Probe {
        int x;
        int y;
        bool hidden;
    };
    struct SmoothCase {
        const char* name;
        Occlusion::Shape front;
        std::vector<Probe> probes; // single pixels drawn before it
    };
    const std::vector<SmoothCase> cases = {
        {"under half a pixel: the texels round it",
         smoothAt(kSolid, solid, 10.3f, 10.2f),
         {{11, 11, true}, {16, 16, true}, {10, 11, false}, {17, 11, false}, {11, 10, false}, {11, 17, false}}},
        {"over half a pixel: one further",
         smoothAt(kSolid, solid, 10.7f, 10.7f),
         {{12, 12, true}, {17, 17, true}, {11, 12, false}, {18, 12, false}, {12, 11, false}, {12, 18, false}}},
        {"about half a pixel: four texels read",
         smoothAt(kSolid, solid, 10.5f, 10.47f),
         {{12, 12, true}, {16, 16, true}, {11, 12, false}, {17, 12, false}, {12, 11, false}, {12, 17, false}}},
        {"on the grid", smoothAt(kSolid, solid, 10.f, 10.f), {{11, 11, true}, {16, 16, true}, {10, 10, false}}},
        {"round a hole", smoothAt(kHollow, hollow, 10.f, 10.f), {{11, 11, true}, {12, 12, false}, {15, 15, false}}},
        {"with a translucent colour", smoothAt(kSolid, solid, 10.3f, 10.2f, false), {{12, 12, false}}},
    };
    const sf::View scene(sf::FloatRect(0.f, 0.f, 320.f, 200.f));
    for (const SmoothCase& c : cases) {
        Occlusion occlusion;
        occlusion.begin(scene);
        std::vector<sf::IntRect> pieces;
        EXPECT_TRUE(occlusion.see(c.front, pieces)) << c.name;
        EXPECT_TRUE(pieces.empty()) << c.name << ": a smooth sprite is drawn whole";
        for (const Probe& probe : c.probes) {
            // The probes are drawn before the front sprite, so they are asked about after it. They
            // do not cover, so one that shows cannot change the answer for the next.
            EXPECT_EQ(occlusion.see(exact(kPixel, probe.x, probe.y, false), pieces), !probe.hidden)
                << c.name << ", pixel " << probe.x << "," << probe.y;
        }
    }
}

// The reverse question: which pixels a smooth sprite may change. At 10.3 the visible texels 3 and
// 4 touch columns 12 to 15, just what a block at 12 covers; at 10.7 they touch 13 to 16, so the
// block must move to 13. For the edge image, covers from -26 end at column 13 and leave 14 open,
// while covers from -24 reach column 15.
TEST(Occlusion, SmoothSpritesHideWhenEveryPixelTheyMayChangeIsCovered) {
    const SmoothCover speck = masksOf(kSpeck);
    const SmoothCover edge = masksOf(kEdge);
    struct SmoothCase {
        const char* name;
        // A list, because the wide image is only 4 rows high: three of them stacked from row 6
        // cover rows 6 to 17, well beyond the sprite's rows above and below, so only the columns
        // decide.
        std::vector<Occlusion::Shape> covers; // drawn after it
        Occlusion::Shape behind;
        bool shows;
    };
    const std::vector<SmoothCase> cases = {
        // Its texels 3 and 4 reach pixels 2 to 5 of its place, under half a pixel off.
        {"its visible texels behind a block", {exact(kBlock, 12, 12)}, smoothAt(kSpeck, speck, 10.3f, 10.2f), false},
        {"one column short", {exact(kBlock, 13, 12)}, smoothAt(kSpeck, speck, 10.3f, 10.2f), true},
        {"one row short", {exact(kBlock, 12, 13)}, smoothAt(kSpeck, speck, 10.3f, 10.2f), true},
        {"over half a pixel, one further", {exact(kBlock, 12, 12)}, smoothAt(kSpeck, speck, 10.7f, 10.2f), true},
        {"over half a pixel, covered", {exact(kBlock, 13, 12)}, smoothAt(kSpeck, speck, 10.7f, 10.2f), false},
        // The quad reaches into pixel 14, past the image, where the copy of the visible
        // edge is read; the mask takes one more for the rounding of the quad's edge.
        {"an edge's copy past the image",
         {exact(kWide, -26, 6), exact(kWide, -26, 10), exact(kWide, -26, 14)},
         smoothAt(kEdge, edge, 10.7f, 10.f),
         true},
        {"an edge's copy covered",
         {exact(kWide, -24, 6), exact(kWide, -24, 10), exact(kWide, -24, 14)},
         smoothAt(kEdge, edge, 10.7f, 10.f),
         false},
    };
    const sf::View scene(sf::FloatRect(0.f, 0.f, 320.f, 200.f));
    for (const SmoothCase& c : cases) {
        Occlusion occlusion;
        occlusion.begin(scene);
        std::vector<sf::IntRect> pieces;
        // The covers go in first because they are drawn later. Their own answers do not matter
        // here, only the cover they leave.
        for (const Occlusion::Shape& cover : c.covers)
            occlusion.see(cover, pieces);
        EXPECT_EQ(occlusion.see(c.behind, pieces), c.shows) << c.name;
    }
}

// When scene pixels do not fall on the mask's grid, by rotation or by half a pixel, the mask stays
// inactive. Every sprite is then reported as showing whole, which costs drawing but loses nothing
// from the picture.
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
        // The same block again at the same place: under an active mask it would be hidden, as the
        // first case of the table above expects.
        EXPECT_TRUE(occlusion.see(exact(kBlock, 10, 10), pieces));
        EXPECT_TRUE(pieces.empty());
    }
}

} // namespace
