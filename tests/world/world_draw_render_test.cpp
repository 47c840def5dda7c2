// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy.h"
#include "support/fake_assets.h"
#include "support/world_fixture.h"
#include "support/world_render_check.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::blendOver;
using Torv::Test::CellSetup;
using Torv::Test::fakeColour;
using Torv::Test::PixelChecks;

// Pins down what one call of World::draw paints and what it changes. The fixture levels a small
// world, a test alters some cells or fields, drawFrame or render runs a frame, and then world and
// hero fields are compared while PixelChecks holds the picture against expected colours. Drawing
// is not passive: a frame picks the target cell, may take the hero's step back, can hurt the hero
// or a demon, moves the water and advances animation phases. Loops over cases therefore set the
// state they depend on before they draw.
constexpr std::uint32_t kWhiteTint = 0xffffffffu;
// screenOf has this window built in, so a test that passes another first column or row to render
// has to work out its pixels by itself.
constexpr int kFirstColumn = 20;
constexpr int kFirstRow = 10;
// With the window starting at (20, 10) and no shift, the hero stands on cell (38, 25).
const sf::Vector2i kHeroCell{38, 25};

// A small hand-made world: level ground of height 16 in opaque white, so every cell shows
// its look's own colour, drawn into a 320x200 target without the lighting shader.
class WorldDraw : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, because they return from the function, so a
    // failed target is reported with EXPECT and the test still runs on.
    WorldDraw() {
        f.flatten(kWhiteTint);
        EXPECT_TRUE(target.create(320, 200));
    }

    void drawFrame(int shiftX = 0, int shiftY = 0, int firstColumn = kFirstColumn, int firstRow = kFirstRow) {
        // Pixels that no sprite paints keep this black, which is what the tests for holes, hidden
        // items and the grid's edge look for.
        target.clear(sf::Color::Black);
        f.world->draw(target, shiftX, shiftY, firstColumn, firstRow, nullptr);
        target.display();
    }
    // Runs a full frame before copying the pixels, so calling it twice also advances the hero's
    // marker phase and the demons' frames twice.
    sf::Image render(int shiftX = 0, int shiftY = 0, int firstColumn = kFirstColumn, int firstRow = kFirstRow) {
        drawFrame(shiftX, shiftY, firstColumn, firstRow);
        return target.getTexture().copyToImage();
    }

    // The projection: screen x and ground line of a cell for the scroll that splits into
    // these arguments.
    static sf::Vector2i screenOf(sf::Vector2i cell, int shiftX = 0, int shiftY = 0) {
        // shiftY enters both scroll values and cancels out in x, so shiftX moves a cell left and
        // shiftY moves it up. Without a shift, cell (38, 25) gives x = 608 - 200 - 320 + 80 - 24 =
        // 144 and y = 200 - 80 - 8 = 112.
        const int scrollX = 16 * kFirstColumn + shiftX + shiftY;
        const int scrollY = 8 * kFirstRow + shiftY;
        return {16 * cell.x - 8 * cell.y - scrollX + scrollY - 24, 8 * cell.y - scrollY - 8};
    }

    // A pixel just inside the top-left corner of a cell's top face.
    static sf::Vector2i topPixel(sf::Vector2i cell, int height) {
        // Uses the unshifted projection, so the result fits frames drawn with both shifts at 0.
        const sf::Vector2i screen = screenOf(cell);
        return {screen.x + 4, screen.y - height + 2};
    }

    // Google Test builds a new fixture for each TEST_F, so changes to the world do not leak
    // between tests, but they do last from one case of a loop to the next.
    Torv::Test::WorldFixture f;
    sf::RenderTexture target;
};

TEST_F(WorldDraw, RecordsTheCellInFrontOfTheHeroForEachFacing) {
    // Up from (38, 25) leads to (37, 24), which lies 8 pixels left and 8 up. With shiftY 3 the
    // hero stands on (38, 26), and up leads to (38, 25), 8 pixels right and 8 up.
    struct Case {
        sf::Vector2f facing;
        int shiftY;
        sf::Vector2i hero;
        sf::Vector2i target;
    };
    // The grid is slanted, so on screen "up" and "down" lean: which cell lies in front
    // depends on whether the view has scrolled into the next row.
    const std::vector<Case> cases = {
        {{0.f, 0.f}, 0, {38, 25}, {38, 25}},   {{1.f, 0.f}, 0, {38, 25}, {39, 25}},
        {{-1.f, 0.f}, 0, {38, 25}, {37, 25}},  {{0.f, -1.f}, 0, {38, 25}, {37, 24}},
        {{0.f, 1.f}, 0, {38, 25}, {37, 26}},   {{1.f, 1.f}, 0, {38, 25}, {38, 26}},
        {{-1.f, -1.f}, 0, {38, 25}, {36, 24}}, {{0.f, 0.f}, 3, {38, 26}, {38, 26}},
        {{1.f, 0.f}, 3, {38, 26}, {39, 26}},   {{-1.f, 0.f}, 3, {38, 26}, {37, 26}},
        {{0.f, -1.f}, 3, {38, 26}, {38, 25}},  {{0.f, 1.f}, 3, {38, 26}, {38, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("facing " + std::to_string(c.facing.x) + ", " + std::to_string(c.facing.y) + " shiftY " +
                     std::to_string(c.shiftY));
        f.hero->facing = c.facing;
        // Starting from 0 makes the phase after the frame equal to the advance of a single draw,
        // checked at the end of the loop as 0.3.
        f.hero->markerPhase = 0.f;
        drawFrame(0, c.shiftY);
        EXPECT_EQ(f.world->heroCell, c.hero);
        EXPECT_EQ(f.world->targetCell, c.target);
        // The marker lies on the target's top face, where the projection puts it.
        const sf::Vector2i screen = screenOf(c.target, 0, c.shiftY);
        // The 16 is the height of the level ground. For target (39, 25) without a shift the
        // projection gives (160, 112), so the marker belongs at (160, 96).
        EXPECT_EQ(f.hero->validMarker.getPosition(),
                  sf::Vector2f(static_cast<float>(screen.x), static_cast<float>(screen.y - 16)));
        EXPECT_FLOAT_EQ(f.hero->markerPhase, 0.3f);
    }
}

TEST_F(WorldDraw, StepTooHighIsTakenBackAndTheHeroDrawnAtHisLevel) {
    struct Case {
        const char* what;
        CellSetup heroCell;
        bool blocked;
    };
    // The hero starts at level 16, so 30 is the highest plain cell he can climb and 31 the first
    // that stops him. Potion, key and exit are let through at 17, 18 and 48 above him, so the
    // limit must not be applied to them.
    const std::vector<Case> cases = {
        {"14 higher is climbed", {Ground, Look::kGround, 30, kWhiteTint}, false},
        {"15 higher is blocked", {Ground, Look::kStone, 31, kWhiteTint}, true},
        {"a step down is taken", {Ground, Look::kGround, 4, kWhiteTint}, false},
        {"a high potion is entered", {Potion, Look::kFirePotion, 33, kWhiteTint}, false},
        {"a high key is entered", {Key, Look::kKey, 34, kWhiteTint}, false},
        {"a high exit is entered", {Exit, Look::kExit, 64, kWhiteTint}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.flatten(kWhiteTint);
        f.setCell(kHeroCell.x, kHeroCell.y, c.heroCell);
        // The case before may have left him on another level, and the allowed step is measured
        // from this value.
        f.world->heroLevel = 16;
        // The two scrolls differ in both coordinates, so a step taken back can be told from one
        // that stands. They do not place the view here; the arguments of draw do that.
        f.world->prevScroll = {100, 200};
        f.world->scroll = {101, 201};
        f.hero->direction = {0.f, -1.f};
        f.hero->facing = {1.f, 0.f}; // keeps the marker off the hero's column
        const sf::Image image = render();
        // A blocked hero keeps level 16 although the cell under him is higher. With height 31 his
        // sprite therefore starts at row 96 - 16 = 80 and not at 65.
        const int level = c.blocked ? 16 : c.heroCell.height;
        EXPECT_EQ(f.world->heroLevel, level);
        EXPECT_EQ(f.world->scroll, c.blocked ? sf::Vector2i(100, 200) : sf::Vector2i(101, 201));
        // Facing up: the back view, at (144, 96 - level).
        const sf::Color back = fakeColour(Res::kHeroBack);
        PixelChecks checks;
        checks.expect(144, 96 - level, back, "hero's top-left pixel");
        checks.expect(150, 96 - level + 5, back, "hero's upper part");
        checks.verify(image,
                      std::string("step_") + (c.blocked ? "blocked_" : "taken_") + std::to_string(c.heroCell.height));
        // The pixel one row above the sprite must have another colour, which catches a hero drawn
        // too high; the checks before it catch one drawn too low.
        EXPECT_FALSE(Torv::Test::closeColour(image.getPixel(150, static_cast<unsigned>(96 - level - 1)), back))
            << "the hero starts at " << 96 - level;
    }
}

TEST_F(WorldDraw, CellsBesideTheHeroAreTouchedTwiceInAStepAndOnceWhenBlocked) {
    // shiftX 4 and shiftY 2: the hero's sprite overlaps the cell to his right and the one
    // above him, and he stands one row further down.
    const sf::Vector2i hero{38, 26};
    const sf::Vector2i right{39, 26};
    const sf::Vector2i upper{38, 25};
    struct Case {
        const char* what;
        sf::Vector2i fire;
        int heroHeight;
        int touches;
    };
    // A height of 40 under the hero is 24 above his level and blocks the step, which costs one
    // touch compared with the same cell in a step that is taken.
    const std::vector<Case> cases = {
        {"upper cell in a step", upper, 16, 2},
        {"right-hand cell in a step", right, 16, 2},
        {"own cell in a step", hero, 16, 1},
        {"upper cell when blocked", upper, 40, 1},
        {"right-hand cell when blocked", right, 40, 1},
        {"own cell when blocked", hero, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.flatten(kWhiteTint);
        if (c.heroHeight != 16)
            f.setCell(hero.x, hero.y, {Ground, Look::kStone, c.heroHeight, kWhiteTint});
        // The fire goes in after the high cell because both may be written to the hero's own cell.
        // At height 12 it lies below his level of 16 and does not block him by itself.
        f.setCell(c.fire.x, c.fire.y, {Fire, Look::kFire, c.fire == hero && c.heroHeight != 16 ? c.heroHeight : 12});
        if (c.fire == hero && c.heroHeight != 16)
            f.world->kind[World::indexOf(hero.x, hero.y)] = Ground; // keep the high own cell plain
        f.world->heroLevel = 16;
        // Damage adds up over frames, so health goes back to full before the single frame that is
        // measured.
        f.hero->health = 1.f;
        drawFrame(4, 2);
        EXPECT_EQ(f.world->heroCell, hero);
        float expected = 1.f;
        // Each touch costs 0.01. It is subtracted in separate float steps because the comparison
        // is exact, and taking off the sum in one go could round differently.
        for (int i = 0; i < c.touches; ++i)
            expected -= 0.01f;
        EXPECT_EQ(f.hero->health, expected);
    }
}

TEST_F(WorldDraw, TallCellOnTheRightOrAboveBlocksTheStep) {
    // With the same shifts as in the test above the hero stands on (38, 26), so these are the
    // neighbours his sprite overlaps, to the right and above. His own cell stays level, which
    // leaves the neighbour as the reason for the block.
    for (const sf::Vector2i tall : {sf::Vector2i(39, 26), sf::Vector2i(38, 25)}) {
        f.flatten(kWhiteTint);
        f.setCell(tall.x, tall.y, {Ground, Look::kStone, 40, kWhiteTint});
        f.world->heroLevel = 16;
        f.world->prevScroll = {7, 8};
        f.world->scroll = {8, 8};
        drawFrame(4, 2);
        EXPECT_EQ(f.world->scroll, sf::Vector2i(7, 8)) << tall.x << ", " << tall.y;
        EXPECT_EQ(f.world->heroLevel, 16);
    }
}

TEST_F(WorldDraw, FireAndWaterChangeLookEveryFourthFrame) {
    const sf::Vector2i fire{30, 18};
    const sf::Vector2i water{33, 18};
    struct Case {
        int frameCount;
        int fireLook;
        int waterLook;
    };
    // On a multiple of 4 the look becomes the count divided by 4, modulo 4: 12 gives 3 and 16
    // gives 0 again. Count 17 is no multiple and must keep what 16 left behind, so the order of
    // the cases matters.
    const std::vector<Case> cases = {{4, Look::kFire + 1, Look::kWater + 1},
                                     {8, Look::kFire + 2, Look::kWater + 2},
                                     {12, Look::kFire + 3, Look::kWater + 3},
                                     {16, Look::kFire, Look::kWater},
                                     {17, Look::kFire, Look::kWater}};
    // Both cells start at look 2 while the first case expects 1. A draw that merely stepped the
    // old look on would give 3, so this shows that the look comes from the frame count.
    f.setCell(fire.x, fire.y, {Fire, Look::kFire + 2, 44, kWhiteTint});
    f.setCell(water.x, water.y, {Water, Look::kWater + 2, 8, kWhiteTint});
    for (const Case& c : cases) {
        SCOPED_TRACE("frame count " + std::to_string(c.frameCount));
        f.world->frameCount = c.frameCount;
        f.world->wavePhase = 0.1f * static_cast<float>(c.frameCount);
        const sf::Image image = render();
        EXPECT_EQ(f.world->spriteIndex[World::indexOf(fire.x, fire.y)], c.fireLook);
        EXPECT_EQ(f.world->spriteIndex[World::indexOf(water.x, water.y)], c.waterLook);
        // The cosine scaled by 8 and raised by 8 keeps the height between 0 and 16, and the cast
        // drops the fraction. For cell (33, 18) at phase 0.4 the angle is about -0.36, the sum
        // about 15.5 and the height 15. It is checked at count 17 too, since the wave moves in
        // frames where the look stays.
        const int wave = static_cast<int>(8.f * std::cos(std::cos(static_cast<float>(water.x)) + f.world->wavePhase +
                                                         std::sin(static_cast<float>(water.y))) +
                                          8.f);
        EXPECT_EQ(f.world->height[World::indexOf(water.x, water.y)], wave);
        PixelChecks checks;
        const sf::Vector2i firePixel = topPixel(fire, 44);
        // The four fire textures follow one another in the same order as the looks, so the look's
        // distance from kFire picks the texture.
        checks.expect(firePixel.x, firePixel.y, fakeColour(Res::kFire0 + c.fireLook - Look::kFire), "fire top");
        checks.verify(image, "fire_frame_" + std::to_string(c.frameCount));
    }
}

TEST_F(WorldDraw, StackOfBlocksFollowsTheHeightAndItemsStandOnAPedestal) {
    struct Case {
        const char* what;
        CellSetup cell;
        int highestPaintedRow; // relative to the ground line; the row above stays background
        sf::Color top;
    };
    const sf::Color stone = fakeColour(Res::kStoneBlock);
    const sf::Color red = blendOver(sf::Color::Black, fakeColour(Res::kPotion), sf::Color(255, 0, 0));
    // Blocks are stacked 16 apart and a remainder gets a top of its own. Height 40 has blocks at
    // 0, 16 and 32 and a top at 40, so the highest painted row is 40 above the ground line.
    const std::vector<Case> cases = {
        {"height 0: one block", {Ground, Look::kStone, 0, kWhiteTint}, 0, stone},
        {"height 8: a block and a top 8 up", {Ground, Look::kStone, 8, kWhiteTint}, -8, stone},
        {"height 16: two blocks", {Ground, Look::kStone, 16, kWhiteTint}, -16, stone},
        {"height 40: three blocks and a top", {Ground, Look::kStone, 40, kWhiteTint}, -40, stone},
        {"potion on its pedestal", {Potion, Look::kFirePotion, 33, 0xff0000ffu}, -33, red},
    };
    // This cell projects to (72, 56), well to the left of the hero's sprite at x 144, so he cannot
    // cover the pixels that are checked.
    const sf::Vector2i cell{30, 18};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything around is a hole of height 0 in the transparent colour, so only the
        // cell itself paints.
        f.flatten(0u);
        f.setCell(cell.x, cell.y, c.cell);
        const sf::Image image = render();
        const sf::Vector2i screen = screenOf(cell);
        PixelChecks checks;
        checks.expect(screen.x + 4, screen.y + c.highestPaintedRow, c.top, "top edge");
        checks.expect(screen.x + 4, screen.y + c.highestPaintedRow - 1, sf::Color::Black, "above the top");
        if (c.cell.kind == Potion) {
            // The pedestal shows 26 rows below the potion's top edge. It has the plain ground
            // block's colour although the cell is tinted red, so the tint must reach the potion
            // and not the pedestal.
            checks.expect(screen.x + 4, screen.y - 33 + 26, fakeColour(Res::kGroundBlock), "white pedestal");
            checks.expect(screen.x + 4, screen.y + 10, sf::Color::Black, "no column under the pedestal");
        } else {
            // The stack reaches below the ground line, where the lowest block still paints its row
            // 23.
            checks.expect(screen.x + 4, screen.y + 23, stone, "lowest block");
        }
        checks.verify(image, std::string("stack_") + std::to_string(c.cell.height));
    }
}

TEST_F(WorldDraw, PotionOrKeyAtAMultipleOf16ShowsNothing) {
    const sf::Vector2i cell{30, 18};
    // World generation sets potions at 33 and keys at 34, so these heights do not come from its
    // item steps; the test fixes what draw does with them all the same.
    for (const CellSetup& item :
         {CellSetup{Potion, Look::kFirePotion, 32, kWhiteTint}, CellSetup{Key, Look::kKey, 16, kWhiteTint}}) {
        f.flatten(0u);
        f.setCell(cell.x, cell.y, item);
        const sf::Image image = render();
        const sf::Vector2i screen = screenOf(cell);
        PixelChecks checks;
        // Scans one column from 8 rows above the item's height to just below the ground line. For
        // height 32 that is dy from -40 to 20, which covers the places where an item, a pedestal
        // or a column could show.
        for (int dy = -item.height - 8; dy < 24; dy += 4)
            checks.expect(screen.x + 4, screen.y + dy, sf::Color::Black, "nothing drawn");
        checks.verify(image, "item_hidden_" + std::to_string(item.kind));
    }
}

TEST_F(WorldDraw, CellsOutsideTheGridDrawNothing) {
    // Window starting 12 rows above the grid: the upper part of the view has no cells.
    const sf::Image image = render(0, 0, 20, -12);
    PixelChecks checks;
    // Both rows lie above 72, where the first painted block begins, and the samples are spread
    // over the whole width of the target.
    for (int x = 0; x < 320; x += 40) {
        checks.expect(x, 10, sf::Color::Black, "above the grid");
        checks.expect(x, 60, sf::Color::Black, "above the grid");
    }
    // Row 0 is drawn from the ground line 88 up: its top block starts at 72.
    checks.expect(200, 75, fakeColour(Res::kGroundBlock), "first row of the grid");
    checks.verify(image, "outside_grid");
}

TEST_F(WorldDraw, TallCellsJustInFrontOfTheHeroAreFadedWhileTheyReachAboveHim) {
    const sf::Vector2i front{38, 27}; // row counter 17, cell 10: drawn after the hero
    const sf::Color stone = fakeColour(Res::kStoneBlock);
    const sf::Color heroColour = fakeColour(Res::kHeroFront);
    struct Case {
        const char* what;
        int heroLevel;
        int pixelY;
        sf::Color expected;
    };
    // The tall cell's top is at row 64. A hero on level 16 starts at row 80, below that top, so
    // the cell is faded; on level 40 he starts at row 56, above it, and the cell stays opaque.
    const std::vector<Case> cases = {
        {"top above the hero's head: a quarter opaque", 16, 90,
         blendOver(heroColour, stone, sf::Color(255, 255, 255, 63))},
        {"hero standing higher: drawn opaque over him", 40, 70, stone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.flatten(kWhiteTint);
        f.setCell(kHeroCell.x, kHeroCell.y, {Ground, Look::kGround, c.heroLevel, kWhiteTint});
        f.setCell(front.x, front.y, {Ground, Look::kStone, 64, kWhiteTint});
        // Set to the height of his own cell, so that he neither climbs nor is blocked and the
        // frame draws him exactly at the level of the case.
        f.world->heroLevel = c.heroLevel;
        f.hero->direction = {0.f, 0.f};
        const sf::Image image = render();
        EXPECT_EQ(f.world->heroLevel, c.heroLevel);
        PixelChecks checks;
        // Column 150 lies in both sprites: the hero starts at x 144 and the tall cell at x 128.
        // Row 90 is crossed by one block of the stack, the one starting at row 80, so the fade is
        // blended once.
        checks.expect(150, c.pixelY, c.expected, "tall cell over the hero");
        checks.verify(image, "fade_level_" + std::to_string(c.heroLevel));
    }
}

TEST_F(WorldDraw, MarkerShowsWhetherTheTargetTakesASpellAndPulses) {
    struct Case {
        const char* what;
        CellSetup targetCell;
        bool valid;
    };
    // From level 16 a plain target may be up to 13 higher, one less than the hero can climb. The
    // potion, key and healing block are 1, 2 and 4 higher, so they are refused for what they are
    // and not for their height.
    const std::vector<Case> cases = {
        {"level ground", {Ground, Look::kGround, 16, kWhiteTint}, true},
        {"13 higher", {Ground, Look::kStone, 29, kWhiteTint}, true},
        {"14 higher", {Ground, Look::kStone, 30, kWhiteTint}, false},
        {"fire", {Fire, Look::kFire, 12, kWhiteTint}, true},
        {"potion", {Potion, Look::kWaterPotion, 17, kWhiteTint}, false},
        {"key", {Key, Look::kKey, 18, kWhiteTint}, false},
        {"healing block", {Ground, Look::kHealing, 20, kWhiteTint}, false},
    };
    // A texture that draws nothing, to see what lies under the marker.
    sf::Texture clear;
    ASSERT_TRUE(clear.create(24, 24));
    // Zero bytes mean alpha 0 throughout. The temporary vector lives until the end of this
    // statement, which is long enough because update copies the pixels during the call.
    clear.update(std::vector<sf::Uint8>(24 * 24 * 4, 0).data());
    const sf::Vector2i target{39, 25};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two phases are 0 and a quarter turn, where a sine is 0 and 1; the marker's alpha is
        // expected to be 191 and 255 there.
        for (const float phase : {0.f, 1.5707964f}) {
            f.flatten(kWhiteTint);
            f.setCell(target.x, target.y, c.targetCell);
            f.world->heroLevel = 16;
            f.hero->facing = {1.f, 0.f};
            f.world->frameCount = 1; // keep the fire's look still between the two renders

            // The sprites hold plain pointers to their textures, so the originals are kept here
            // and put back before the second render.
            const sf::Texture* validTexture = f.hero->validMarker.getTexture();
            const sf::Texture* invalidTexture = f.hero->invalidMarker.getTexture();
            f.hero->validMarker.setTexture(clear);
            f.hero->invalidMarker.setTexture(clear);
            const sf::Image under = render();
            f.hero->validMarker.setTexture(*validTexture);
            f.hero->invalidMarker.setTexture(*invalidTexture);

            // Has to be set after the first render, which has already advanced the phase by 0.3.
            f.hero->markerPhase = phase;
            const sf::Image image = render();
            EXPECT_EQ(f.world->targetIsValid(), c.valid);
            const sf::Vector2i screen = screenOf(target);
            // Half of the marker's 24 pixels in both directions, so the sample is taken at its
            // centre, raised by the height of the target.
            const sf::Vector2i pixel{screen.x + 12, screen.y - c.targetCell.height + 12};
            const int alpha = phase == 0.f ? 191 : 255;
            const sf::Color marker = fakeColour(c.valid ? Res::kValidMarker : Res::kInvalidMarker);
            PixelChecks checks;
            checks.expect(pixel.x, pixel.y,
                          blendOver(under.getPixel(pixel.x, pixel.y), marker, sf::Color(255, 255, 255, alpha)),
                          c.valid ? "valid marker" : "invalid marker");
            checks.verify(image, std::string("marker_") + (c.valid ? "valid_" : "invalid_") +
                                     std::to_string(c.targetCell.height));
        }
    }
}

TEST_F(WorldDraw, DemonIsDrawnFromTheCellBehindAndDiesInItsElement) {
    struct Case {
        const char* what;
        int demonKind;
        int element;
        int dyingFrame; // 0: never
    };
    const std::vector<Case> cases = {
        {"kind 0 burns in fire", DemonKind::kOctopus, Fire, 10},
        {"kind 1 drowns in water", DemonKind::kBurningHead, Water, 10},
        {"kind 2 drowns slowly", DemonKind::kWinged, Water, 101},
        {"kind 0 swims", DemonKind::kOctopus, Water, 0},
        {"kind 1 stands fire", DemonKind::kBurningHead, Fire, 0},
        {"kind 2 stands fire", DemonKind::kWinged, Fire, 0},
        {"kind 0 on ground", DemonKind::kOctopus, Ground, 0},
    };
    const sf::Vector2i cell{30, 18};
    const int i = World::indexOf(cell.x, cell.y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.flatten(kWhiteTint);
        f.setCell(
            cell.x, cell.y,
            {c.element, c.element == Fire ? Look::kFire : (c.element == Water ? Look::kWater : Look::kGround), 12});
        Enemy demon(f.textures, c.demonKind);
        // The world position and the offset given below have to agree: 16 * 30 + 6 = 486 and 8 *
        // 18 + 2 = 146 are the cell's origin plus (6, 2).
        demon.position = {16.f * cell.x + 6.f, 16.f, 8.f * cell.y + 2.f};
        // The world keeps the bare address of this local object, so the entry is cleared at the
        // end of the loop body before the demon goes out of scope.
        f.world->occupant[i] = &demon;
        f.world->occupantOffset[i] = {6.f, 2.f};
        f.world->frameCount = 1;

        const sf::Image image = render();
        // Drawn with the cell after its own: at that cell's screen place moved by the offsets.
        const sf::Vector2i screen = screenOf(cell);
        // Read after the frame because drawing water rewrites its height with the wave; the 12
        // from the setup would be out of date.
        const int height = f.world->height[i];
        // One row down the slanted grid is also 8 pixels left, so the offset's y is taken off x as
        // well. From (72, 56) this gives x = 72 + 8 - 16 + 6 - 2 = 68 and y = 42 less the height,
        // which is 30 on ground of height 12.
        const sf::Vector2f place(static_cast<float>(screen.x + 8 - 16) + 6.f - 2.f,
                                 static_cast<float>(screen.y + 8 - 24) + 2.f - static_cast<float>(height));
        EXPECT_EQ(demon.frames[0].getPosition(), place);
        EXPECT_FLOAT_EQ(demon.frame, 0.1f);
        PixelChecks checks;
        checks.expect(static_cast<int>(place.x) + 4, static_cast<int>(place.y) + 2,
                      fakeColour(Res::kDemon0 + kDemonFrames * c.demonKind), "demon frame 0");
        checks.verify(image, std::string("demon_kind_") + std::to_string(c.demonKind));

        const int frames = c.dyingFrame ? c.dyingFrame : 20;
        // The render above was the first drawn frame, so counting goes on at 2. A demon that
        // should survive is watched up to frame 20.
        for (int frame = 2; frame <= frames; ++frame) {
            drawFrame();
            const bool dead = c.dyingFrame && frame >= c.dyingFrame;
            ASSERT_EQ(demon.health <= 0.f, dead) << "drawn frame " << frame;
        }
        // A death also uses up the element: the cell turns into plain ground in kind and look. A
        // survivor leaves the kind as it was.
        if (c.dyingFrame) {
            EXPECT_EQ(f.world->kind[i], Ground);
            EXPECT_EQ(f.world->spriteIndex[i], Look::kGround);
        } else {
            EXPECT_EQ(f.world->kind[i], c.element);
            EXPECT_GT(demon.health, 0.f);
        }
        f.world->occupant[i] = nullptr;
    }
}

TEST_F(WorldDraw, DemonFrameAdvancesATenthPerDrawAndWrapsAfterFour) {
    const sf::Vector2i cell{30, 18};
    const int i = World::indexOf(cell.x, cell.y);
    Enemy demon(f.textures, DemonKind::kBurningHead);
    f.world->occupant[i] = &demon;
    float expected = 0.f;
    bool wrapped = false;
    // In steps of a tenth the frame reaches 4 after about 40 draws, so 45 draws include one wrap
    // and a few steps after it.
    for (int n = 0; n < 45; ++n) {
        drawFrame();
        // The comparison below is exact, so the sum is formed in double and rounded back to float
        // at each step, just as the demon's frame has to be.
        expected = static_cast<float>(static_cast<double>(expected) + 0.1);
        if (static_cast<int>(expected) >= 4) {
            expected = 0.f;
            wrapped = true;
        }
        ASSERT_EQ(demon.frame, expected) << "draw " << n;
    }
    EXPECT_TRUE(wrapped);
    f.world->occupant[i] = nullptr;
}

} // namespace

namespace {

TEST_F(WorldDraw, CellsAndDemonsGoThroughTheShaderWhileHeroAndMarkerDoNot) {
    // A platform without shaders fails here and does not pass silently with nothing tested.
    ASSERT_TRUE(sf::Shader::isAvailable());
    // A shader that paints every fragment green shows which draws carry it.
    sf::Shader green;
    ASSERT_TRUE(green.loadFromMemory("void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }", sf::Shader::Fragment));
    const sf::Vector2i demonCell{30, 18};
    const int i = World::indexOf(demonCell.x, demonCell.y);
    Enemy demon(f.textures, DemonKind::kOctopus);
    f.world->occupant[i] = &demon;
    f.world->occupantOffset[i] = {6.f, 2.f};
    f.hero->facing = {1.f, 0.f};
    f.hero->markerPhase = 1.5707964f; // fully opaque marker

    target.clear(sf::Color::Black);
    // Calls draw directly because drawFrame passes a null shader.
    f.world->draw(target, 0, 0, kFirstColumn, kFirstRow, &green);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();

    const sf::Vector2f demonPlace = demon.frames[0].getPosition();
    const sf::Vector2i marker = screenOf({39, 25});
    PixelChecks checks;
    checks.expect(20, 20, sf::Color::Green, "a cell");
    checks.expect(static_cast<int>(demonPlace.x) + 4, static_cast<int>(demonPlace.y) + 2, sf::Color::Green,
                  "the demon");
    // On level 16 the hero's sprite starts at (144, 80), so this sample lies 4 pixels inside its
    // corner.
    checks.expect(148, 84, fakeColour(Res::kHeroFront), "the hero");
    // The marker starts at x 160, partly beside the hero. Going 20 further right to 180 keeps the
    // sample 36 pixels from his left edge, and full opacity lets the marker's own colour be
    // compared without blending.
    checks.expect(marker.x + 20, marker.y - 16 + 20, fakeColour(Res::kValidMarker), "the marker");
    checks.verify(image, "shader_use");
    f.world->occupant[i] = nullptr;
}

} // namespace
