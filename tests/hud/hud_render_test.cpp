// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hud/hud.h"

#include "actors/hero.h"
#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "support/encoded_media.h"
#include "support/fake_assets.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"
#include "support/world_render_check.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace Torv;
using Torv::Test::PixelChecks;

// The colours are far enough apart for a single pixel to tell which element lies on top there.
const sf::Color kBackground(40, 40, 40);
const sf::Color kFill(0, 0, 255);
const sf::Color kFrameMark(255, 255, 255);
const sf::Color kFireIcon(200, 100, 0);
const sf::Color kWaterIcon(0, 150, 200);
const sf::Color kStoneIcon(150, 150, 150);
const sf::Color kKeyIcon(220, 200, 50);

// The filling keeps a transparent outer row and column, as the game's own image does;
// the frame here is transparent but for one white column that lies over the filling.
MemoryResourceTable hudAssets() {
    // Starts from the common fake assets and replaces the images the HUD shows, so that their
    // sizes and colours are known to the tests.
    MemoryResourceTable table = Torv::Test::fakeAssets();
    sf::Image fill;
    fill.create(80, 14, sf::Color::Transparent);
    // Blue fills columns 1 to 78 and rows 1 to 12. The clear margin matters because a texture
    // rectangle larger than the image repeats the edge pixels, which must not show.
    for (unsigned y = 1; y < 13; ++y) {
        for (unsigned x = 1; x < 79; ++x) {
            fill.setPixel(x, y, kFill);
        }
    }
    table.put(Res::kHealthFill, Torv::Test::pngBytes(fill));
    sf::Image frame;
    frame.create(80, 14, sf::Color::Transparent);
    for (unsigned y = 1; y < 13; ++y) {
        // The bar is drawn at x 10, so this column appears at x 15 on the picture.
        frame.setPixel(5, y, kFrameMark);
    }
    table.put(Res::kHealthFrame, Torv::Test::pngBytes(frame));
    table.put(Res::kFireIcon, Torv::Test::solidPng(kFireIcon, 16, 16));
    table.put(Res::kWaterIcon, Torv::Test::solidPng(kWaterIcon, 16, 16));
    table.put(Res::kStoneIcon, Torv::Test::solidPng(kStoneIcon, 16, 16));
    table.put(Res::kKeyIcon, Torv::Test::solidPng(kKeyIcon, 16, 16));
    // The font is the real one, since the numbers need glyphs to draw. Its size is passed along
    // because the data is binary and may contain zero bytes.
    const ResourceLookup font = embeddedResources().lookup(Res::kFont);
    table.put(Res::kFont, std::string(reinterpret_cast<const char*>(font.data), font.size));
    return table;
}

class HudTest : public ::testing::Test {
protected:
    // The table has to be declared before the stores that read it, and the hero and stores before
    // the HUD that takes them.
    HudTest()
        : table(hudAssets()), textures(table, Torv::Test::ignoreErrorBox), texts(table),
          hero(std::make_shared<Hero>(1.f, textures)), hud(textures, texts, hero) {
        target.create(320, 200);
    }

    sf::Image render() {
        // Clearing first keeps one case's pixels out of the next. Nothing here updates the HUD, so
        // a test that changes the hero must call hud.update() itself.
        target.clear(kBackground);
        hud.draw(target);
        target.display();
        return target.getTexture().copyToImage();
    }

    // None of the icon colours passes: the water and stone icons have a green of exactly 150, the
    // fire icon 100, and the key icon is ruled out by its red of 220.
    static bool isGreenText(sf::Color c) { return c.g > 150 && c.r < 100 && c.b < 100; }

    MemoryResourceTable table;
    TextureStore textures;
    TextStore texts;
    std::shared_ptr<Hero> hero;
    Hud hud;
    sf::RenderTexture target;
};

TEST_F(HudTest, ElementsSitWhereTheDisplayPutsThem) {
    EXPECT_EQ(hud.hero, hero);
    struct SpriteCase {
        const sf::Sprite* sprite;
        ResourceId id;
        sf::Vector2f position;
    };
    for (const SpriteCase& c : std::vector<SpriteCase>{{&hud.healthFrame, Res::kHealthFrame, {10.f, 2.f}},
                                                       {&hud.healthFill, Res::kHealthFill, {10.f, 2.f}},
                                                       {&hud.fireIcon, Res::kFireIcon, {110.f, 2.f}},
                                                       {&hud.waterIcon, Res::kWaterIcon, {130.f, 2.f}},
                                                       {&hud.stoneIcon, Res::kStoneIcon, {150.f, 2.f}},
                                                       {&hud.keyIcon, Res::kKeyIcon, {190.f, 2.f}}}) {
        // Compares addresses: the sprite must point at the store's own texture, not at an equal
        // copy.
        EXPECT_EQ(c.sprite->getTexture(), &textures.textures.at(c.id)) << c.id;
        EXPECT_EQ(c.sprite->getPosition(), c.position) << c.id;
    }
    struct TextCase {
        const sf::Text* text;
        sf::Vector2f position;
    };
    // The first three numbers share their icon's x. The key number starts at 185, five pixels left
    // of its icon.
    for (const TextCase& c : std::vector<TextCase>{{&hud.fireCount, {110.f, 10.f}},
                                                   {&hud.waterCount, {130.f, 10.f}},
                                                   {&hud.stoneCount, {150.f, 10.f}},
                                                   {&hud.keyCount, {185.f, 10.f}}}) {
        EXPECT_EQ(c.text->getFont(), &texts.fonts.at(Res::kFont));
        EXPECT_EQ(c.text->getCharacterSize(), 8u);
        EXPECT_EQ(c.text->getFillColor(), sf::Color::Green);
        EXPECT_EQ(c.text->getOutlineThickness(), 0.f);
        EXPECT_EQ(c.text->getPosition(), c.position);
        EXPECT_TRUE(c.text->getString().isEmpty()) << "empty until the first update";
    }
}

TEST_F(HudTest, CountersShowZeroForMissingEntriesAndAMinusForNegatives) {
    struct Case {
        std::vector<std::int32_t> counters;
        std::string fire, water, stone, keys;
    };
    // Entries 1, 2, 3 and 5 are shown, while 0 and 4 are not, so the 99 and the lone 5 appear
    // nowhere. The last case is the smallest 32-bit value, written as a subtraction because
    // 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {{0, 3, -7, 12, 99, 10}, "3", "-7", "12", "10"},
        {{0, 4}, "4", "0", "0", "0"},
        {{}, "0", "0", "0", "0"},
        {{0, 0, 0, 0, 5}, "0", "0", "0", "0"},
        {{0, 1, 2, 3, 4, -2147483647 - 1}, "1", "2", "3", "-2147483648"},
    };
    for (const Case& c : cases) {
        hero->counters = c.counters;
        hud.update();
        EXPECT_EQ(hud.fireCount.getString().toAnsiString(), c.fire);
        EXPECT_EQ(hud.waterCount.getString().toAnsiString(), c.water);
        EXPECT_EQ(hud.stoneCount.getString().toAnsiString(), c.stone);
        EXPECT_EQ(hud.keyCount.getString().toAnsiString(), c.keys);
    }
}

TEST_F(HudTest, DrawsIconsThenBarThenFrameThenNumbersUnlit) {
    // The key number has two digits because it starts left of its icon, and the second digit
    // reaches further over it.
    hero->counters = {0, 8, 8, 8, 0, 10};
    hud.update();
    const sf::Image image = render();
    PixelChecks checks;
    checks.expect(112, 4, kFireIcon, "fire icon");
    checks.expect(132, 4, kWaterIcon, "water icon");
    checks.expect(152, 4, kStoneIcon, "stone icon");
    checks.expect(204, 4, kKeyIcon, "key icon");
    // The icon covers x 190 to 205, so 204 above is still inside it and 207 is past it.
    checks.expect(207, 4, kBackground, "right of the key icon");
    checks.expect(50, 9, kFill, "the filling");
    checks.expect(15, 8, kFrameMark, "the frame over the filling");
    checks.expect(10, 9, kBackground, "the filling's transparent left column");
    checks.verify(image, "hud_order");

    // The green numbers are drawn last, over the lower part of their icons.
    struct Region {
        std::string name;
        unsigned left;
    };
    for (const Region& r : std::vector<Region>{{"fire", 110}, {"water", 130}, {"stone", 150}, {"key", 190}}) {
        int green = 0;
        // These eight rows are the lower half of the icons, which cover y 2 to 17. Any green pixel
        // will do, as the exact shape of the digits depends on the font.
        for (unsigned y = 10; y < 18; ++y) {
            for (unsigned x = r.left; x < r.left + 16; ++x) {
                green += isGreenText(image.getPixel(x, y)) ? 1 : 0;
            }
        }
        EXPECT_GT(green, 0) << "no number over the " << r.name << " icon";
    }
}

TEST_F(HudTest, TheBarIsEightyTimesHealthCutTowardZero) {
    struct Case {
        float health;
        int width;
        int lastBlueColumn; // -1 when nothing of the filling shows
    };
    // The last blue column is 10 + width - 1, but at most 88, where the blue ends. Health 0.33
    // gives 26.4, cut to 26, so column 35; 1.5 gives 120 and still stops at 88. Cutting toward
    // zero turns -1.52 into -1 and 0.992 into 0.
    const std::vector<Case> cases = {
        {1.f, 80, 88}, {0.5f, 40, 49},   {0.33f, 26, 35},   {0.999f, 79, 88}, {1.5f, 120, 88},
        {0.f, 0, -1},  {-0.2f, -16, -1}, {-0.019f, -1, -1}, {0.0124f, 0, -1},
    };
    for (const Case& c : cases) {
        hero->health = c.health;
        hud.update();
        // The rectangle is 50 rows high whatever the health; only its width changes.
        EXPECT_EQ(hud.healthFill.getTextureRect(), sf::IntRect(0, 0, c.width, 50)) << "health " << c.health;
        const sf::Image image = render();
        int lastBlue = -1;
        // Stops at x 110, where the fire icon begins.
        for (unsigned x = 0; x < 110; ++x) {
            if (Torv::Test::closeColour(image.getPixel(x, 9), kFill)) {
                lastBlue = static_cast<int>(x);
            }
        }
        EXPECT_EQ(lastBlue, c.lastBlueColumn) << "health " << c.health;
        // Below the 14 rows of the image the 50-row rectangle repeats its transparent
        // bottom row, and a negative width samples its transparent left column.
        int stray = 0;
        // The image covers y 2 to 15, so whatever differs from the background from row 16 down
        // comes from the rest of the tall rectangle.
        for (unsigned y = 16; y < 60; ++y) {
            for (unsigned x = 0; x < 110; ++x) {
                stray += image.getPixel(x, y) == kBackground ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0) << "health " << c.health;
        // The picture is saved just for a failing case, with the health in its name.
        if (lastBlue != c.lastBlueColumn || stray != 0) {
            image.saveToFile(Torv::Test::outputDir() + "/hud_bar_" + std::to_string(c.health) + ".png");
        }
    }
}

TEST_F(HudTest, ShowsTheValuesOfTheMomentOfTheUpdate) {
    hero->health = 0.5f;
    hud.update();
    hero->health = 1.f;
    const sf::Image image = render();
    // At half health the bar ends at x 49, while at full health it would cover x 70, so this pixel
    // tells the two values apart.
    EXPECT_FALSE(Torv::Test::closeColour(image.getPixel(70, 9), kFill))
        << "the later change shows only after an update";
}

} // namespace
