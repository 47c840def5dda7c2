// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/control_step.h"

#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::CellSetup;
using Torv::Test::WorldFixture;

// A flat world with the hero facing a cell of his own choosing: (20, 21).
class ControlStep : public ::testing::Test {
protected:
    ControlStep() {
        // The target cell is set by hand, and the steps in these tests leave it there: a spell
        // cast in one frame and landed in a later one still hits (20, 21).
        f.flatten();
        world().targetCell = {20, 21};
        world().scroll = {100, 100};
    }
    World& world() { return *f.world; }
    Hero& hero() { return *f.hero; }
    // Passes the same state, hero and world to every call, so a spell cast in one step can land in
    // the next. The step reads the parity but does not flip it; a test that needs vertical
    // movement has to set it first.
    void step(ActionFlags flags) { controlStep(flags, state, hero(), world(), f.sounds); }
    // The entry stays once the sound has been played, so a check that it is absent must come
    // before the landing. Each test gets a fresh fixture, and with it a fresh store.
    bool castSoundPlayed() const { return f.sounds.sounds.count(Res::kCastSound) > 0; }

    WorldFixture f;
    ControlState state;
};

// Charges go 2, 1, 0 over the first two frames, and each cast holds back the landing. The third
// frame has nothing left to spend, so the held direction lands the waiting spell and clears it.
TEST_F(ControlStep, TwoFireChargesHeldThreeFramesLandTheSpellInTheThird) {
    hero().counters[Counter::kFireCharges] = 2;
    state.parity = true;
    step(Action::CastFire | Action::MoveRight);
    EXPECT_EQ(hero().counters[Counter::kFireCharges], 1);
    EXPECT_EQ(state.lastCast, kFireSpell);
    step(Action::CastFire | Action::MoveRight);
    EXPECT_EQ(hero().counters[Counter::kFireCharges], 0);
    EXPECT_EQ(world().kindAt(20, 21), Ground) << "a frame that casts lands nothing";
    EXPECT_FALSE(castSoundPlayed());
    step(Action::CastFire | Action::MoveRight);
    EXPECT_EQ(hero().counters[Counter::kFireCharges], 0);
    EXPECT_EQ(state.lastCast, kNoSpell);
    EXPECT_EQ(world().kindAt(20, 21), Fire);
    EXPECT_EQ(world().lookAt(20, 21), Look::kFire);
    EXPECT_EQ(world().heightAt(20, 21), 16);
    EXPECT_TRUE(castSoundPlayed());
}

TEST_F(ControlStep, CastingFramesTurnTheHeroWithoutMovingHim) {
    hero().counters[Counter::kFireCharges] = 2;
    // With the parity true a step down would be due, so the unchanged row shows that the cast held
    // the hero back and not the off frame.
    state.parity = true;
    step(Action::CastFire | Action::MoveLeft | Action::MoveDown);
    EXPECT_EQ(world().scroll, sf::Vector2i(100, 100));
    EXPECT_EQ(hero().facing, sf::Vector2f(-1.f, 1.f));
}

TEST_F(ControlStep, ACastWithoutADirectionIsSpentAndLandsNowhere) {
    hero().counters[Counter::kWaterCharges] = 1;
    step(Action::CastWater);
    EXPECT_EQ(hero().counters[Counter::kWaterCharges], 0);
    // This frame without a cast or a direction loses the waiting spell. A direction given right
    // after the cast would have landed it, as the other tests show.
    step(0);
    step(Action::MoveRight);
    EXPECT_EQ(world().kindAt(20, 21), Ground);
    EXPECT_EQ(world().lookAt(20, 21), Look::kGround);
    EXPECT_FALSE(castSoundPlayed());
}

TEST_F(ControlStep, EachSpellTransmutesTheTargetIntoItsElement) {
    struct Case {
        ActionFlags spell;
        int counter;
        int kind, look;
    };
    for (const Case& c : std::vector<Case>{{Action::CastFire, Counter::kFireCharges, Fire, Look::kFire},
                                           {Action::CastWater, Counter::kWaterCharges, Water, Look::kWater},
                                           {Action::CastStone, Counter::kStoneCharges, Ground, Look::kStone}}) {
        // Laid afresh for each case because the spell before has transmuted the cell. Height 33
        // and the potion kind differ from every expected result, so a landing that left either
        // alone would fail.
        f.setCell(20, 21, CellSetup{Potion, Look::kFirePotion, 33, 0x123456ffu});
        hero().counters[c.counter] = 1;
        step(c.spell);
        // The direction may come one frame after the cast; it need not be held while casting.
        step(Action::MoveUp);
        EXPECT_EQ(world().kindAt(20, 21), c.kind) << "counter " << c.counter;
        EXPECT_EQ(world().lookAt(20, 21), c.look) << "counter " << c.counter;
        EXPECT_EQ(world().heightAt(20, 21), 16) << "counter " << c.counter;
        EXPECT_EQ(world().tintAt(20, 21), 0x123456ffu) << "the tint stays";
    }
}

TEST_F(ControlStep, SeveralSpellsInOneFrameEachSpendAndTheLastOneLands) {
    // Slots 1 to 3 hold one charge for each of the three spells. The whole list is compared
    // afterwards, so a cast that touched another slot would fail.
    hero().counters = {0, 1, 1, 1, 0, 10};
    step(Action::CastFire | Action::CastWater | Action::CastStone);
    EXPECT_EQ(hero().counters, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 10}));
    EXPECT_EQ(state.lastCast, kStoneSpell);
    step(Action::MoveLeft);
    EXPECT_EQ(world().lookAt(20, 21), Look::kStone);
}

TEST_F(ControlStep, MissingCountersMakeTheSpellUnavailable) {
    // Two entries reach only as far as the fire charges in slot 1. Water and stone have no slot,
    // which counts as having no charge, while fire still goes from 5 to 4.
    hero().counters = {0, 5};
    step(Action::CastWater | Action::CastStone | Action::MoveRight);
    EXPECT_EQ(state.lastCast, kNoSpell);
    EXPECT_EQ(world().scroll, sf::Vector2i(101, 100)) << "nothing was cast, so the hero walks";
    step(Action::CastFire);
    EXPECT_EQ(hero().counters[Counter::kFireCharges], 4);
}

TEST_F(ControlStep, GivingUpIsNotedAndTheFrameGoesOn) {
    // Needed for the step down from 100 to 101, which shows that giving up does not end the frame
    // early.
    state.parity = true;
    step(Action::GiveUp | Action::MoveDown);
    EXPECT_TRUE(state.lost);
    EXPECT_EQ(world().scroll, sf::Vector2i(100, 101));
}

TEST_F(ControlStep, OppositeDirectionsResolveToRightAndDown) {
    struct Case {
        std::string name;
        ActionFlags flags;
        sf::Vector2i step;
        sf::Vector2f direction;
    };
    // Opposite keys do not cancel out: right wins over left and down over up, so all four together
    // give (1, 1).
    const std::vector<Case> cases = {
        {"nothing", 0, {0, 0}, {0.f, 0.f}},
        {"left", Action::MoveLeft, {-1, 0}, {-1.f, 0.f}},
        {"left and right", Action::MoveLeft | Action::MoveRight, {1, 0}, {1.f, 0.f}},
        {"up and down", Action::MoveUp | Action::MoveDown, {0, 1}, {0.f, 1.f}},
        {"all four", Action::MoveLeft | Action::MoveRight | Action::MoveUp | Action::MoveDown, {1, 1}, {1.f, 1.f}},
        {"up and left", Action::MoveUp | Action::MoveLeft, {-1, -1}, {-1.f, -1.f}},
    };
    for (const Case& c : cases) {
        // Set again for each case, since with a false parity the cases with up or down would keep
        // their row.
        state.parity = true;
        world().scroll = {100, 100};
        step(c.flags);
        EXPECT_EQ(world().prevScroll, sf::Vector2i(100, 100)) << c.name;
        EXPECT_EQ(world().scroll, sf::Vector2i(100, 100) + c.step) << c.name;
        EXPECT_EQ(hero().direction, c.direction) << c.name;
        EXPECT_EQ(hero().facing, c.direction) << c.name;
    }
}

TEST_F(ControlStep, FourteenPixelsUpBlocksUnlessThereIsAPotionOrAKey) {
    struct Case {
        std::string name;
        CellSetup target;
        int heroLevel;
        bool walks;
    };
    // The limit is on target height minus hero level: 29 - 16 = 13 walks and 30 - 16 = 14 blocks,
    // and likewise 45 and 46 against level 32. The exemption goes by kind and not by look, so a
    // potion cell that looks like ground still lets him through at 33 higher; an exit gets no
    // exemption.
    const std::vector<Case> cases = {
        {"13 higher", {Ground, Look::kGround, 29}, 16, true},
        {"14 higher", {Ground, Look::kGround, 30}, 16, false},
        {"much lower", {Water, Look::kWater, 0}, 16, true},
        {"potion far up", {Potion, Look::kFirePotion, 49}, 16, true},
        {"taken potion far up", {Potion, Look::kGround, 49}, 16, true},
        {"key far up", {Key, Look::kKey, 50}, 16, true},
        {"exit box 14 higher", {Exit, Look::kExit, 30}, 16, false},
        {"13 higher than a raised hero", {Ground, Look::kStone, 45}, 32, true},
        {"14 higher than a raised hero", {Ground, Look::kStone, 46}, 32, false},
    };
    // The height is read from the target cell set by hand, whichever way the hero walks, so the
    // answer must be the same in four directions.
    const std::vector<ActionFlags> directions = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown};
    for (const Case& c : cases) {
        for (ActionFlags direction : directions) {
            f.setCell(20, 21, c.target);
            world().heroLevel = c.heroLevel;
            world().scroll = {100, 100};
            state.parity = true;
            step(direction);
            EXPECT_EQ(world().scroll != sf::Vector2i(100, 100), c.walks) << c.name << ", direction " << direction;
        }
    }
}

TEST_F(ControlStep, TargetsOutsideTheGridReadAsLevelZeroGround) {
    world().heroLevel = 16;
    // Outside the grid the height reads as 0, which is 16 below the hero, so he walks from 99 + 1
    // to 99.
    world().targetCell = {-1, 21};
    step(Action::MoveLeft);
    EXPECT_EQ(world().scroll, sf::Vector2i(99, 100));
    // At level -20 the outside (height 0) is 20 higher: blocked.
    world().heroLevel = -20;
    world().targetCell = {kWorldSize, 300};
    step(Action::MoveRight);
    EXPECT_EQ(world().scroll, sf::Vector2i(99, 100));
    // A spell aimed outside changes nothing and does not fail.
    const auto height = world().height;
    // Copies taken before the cast, to compare whole layers: a write that strayed into any other
    // cell would show as well.
    const auto kind = world().kind;
    const auto look = world().spriteIndex;
    const auto tint = world().tint;
    hero().counters[Counter::kStoneCharges] = 1;
    step(Action::CastStone);
    step(Action::MoveRight);
    EXPECT_EQ(hero().counters[Counter::kStoneCharges], 0);
    // Without this the unchanged layers would prove nothing, since a spell that never landed
    // leaves them alone too.
    EXPECT_TRUE(castSoundPlayed()) << "the spell did not land";
    EXPECT_TRUE(world().height == height) << "a spell aimed outside changed a height";
    EXPECT_TRUE(world().kind == kind) << "a spell aimed outside changed a cell's kind";
    EXPECT_TRUE(world().spriteIndex == look) << "a spell aimed outside changed a look";
    EXPECT_TRUE(world().tint == tint) << "a spell aimed outside changed a tint";
}

TEST_F(ControlStep, ABlockedHeroStillTurns) {
    f.setCell(20, 21, CellSetup{Ground, Look::kStone, 64});
    for (ActionFlags direction : {Action::MoveUp, Action::MoveLeft, Action::MoveDown}) {
        state.parity = true;
        step(direction);
        EXPECT_EQ(world().scroll, sf::Vector2i(100, 100));
    }
    // The last direction tried was down. A blocked step keeps the direction asked for instead of
    // resetting it to zero.
    EXPECT_EQ(hero().direction, sf::Vector2f(0.f, 1.f));
    EXPECT_EQ(hero().facing, sf::Vector2f(0.f, 1.f));
}

TEST_F(ControlStep, VerticalStepsComeEverySecondFrameHorizontalOnesEveryFrame) {
    // The frame loop flips the parity before each step, starting from false.
    for (int frame = 1; frame <= 32; ++frame) {
        state.parity = !state.parity;
        step(Action::MoveDown | Action::MoveRight);
    }
    // The parity is true in frames 1, 3, 5 and so on, 16 of the 32: 100 + 32 = 132 across and 100
    // + 16 = 116 down.
    EXPECT_EQ(world().scroll, sf::Vector2i(132, 116)) << "a column and two rows in 32 frames";

    // Back to the starting value, so that the first flip gives true and frames 1 and 3 are the
    // ones that step up.
    state.parity = false;
    world().scroll = {100, 100};
    std::vector<int> ys;
    for (int frame = 1; frame <= 4; ++frame) {
        state.parity = !state.parity;
        step(Action::MoveUp);
        ys.push_back(world().scroll.y);
    }
    EXPECT_EQ(ys, (std::vector<int>{99, 99, 98, 98})) << "the first frame of a game may step";
}

TEST(CameraSplit, CoordinatesSplitIntoACellAndARemainder) {
    struct Case {
        int p, size, cell, rem;
    };
    // Below zero the cell is one lower than the truncated quotient and the remainder counts up
    // from it: -17 is -2 * 16 + 15. An exact negative multiple gives a remainder equal to the
    // size, not 0: -16 is -2 * 16 + 16. Code that uses the remainder must allow for that value.
    const std::vector<Case> cases = {
        {37, 16, 2, 5}, {-1, 16, -1, 15}, {-16, 16, -2, 16}, {-17, 16, -2, 15}, {0, 16, 0, 0},
        {16, 16, 1, 0}, {-1, 8, -1, 7},   {-8, 8, -2, 8},    {48, 8, 6, 0},     {4095, 16, 255, 15},
    };
    for (const Case& c : cases) {
        const CellSplit split = splitCoordinate(c.p, c.size);
        EXPECT_EQ(split.cell, c.cell) << c.p << " in cells of " << c.size;
        EXPECT_EQ(split.rem, c.rem) << c.p << " in cells of " << c.size;
        // Holds for both signs, and ties the two expected columns of the table to each other.
        EXPECT_EQ(split.cell * c.size + split.rem, c.p);
    }
}

TEST(CameraSplit, TheShiftLeansLeftByTheVerticalRemainder) {
    struct Case {
        sf::Vector2i scroll;
        int shiftX, shiftY, firstColumn, firstRow;
    };
    // Columns are 16 wide and rows 8 high, and the horizontal shift is the column remainder less
    // the row remainder. For (37, 51): 37 is 2 * 16 + 5 and 51 is 6 * 8 + 3, so the shift is 5 - 3
    // = 2 across and 3 down. For (-16, -8) the remainders are the full 16 and 8, which gives 8 and
    // 8.
    const std::vector<Case> cases = {
        {{0, 48}, 0, 0, 0, 6},     {{37, 51}, 2, 3, 2, 6}, {{-1, -1}, 8, 7, -1, -1},
        {{-16, -8}, 8, 8, -2, -2}, {{5, 13}, 0, 5, 0, 1},
    };
    for (const Case& c : cases) {
        const CameraSplit split = splitCamera(c.scroll.x, c.scroll.y);
        EXPECT_EQ(split.shiftX, c.shiftX) << c.scroll.x << "," << c.scroll.y;
        EXPECT_EQ(split.shiftY, c.shiftY) << c.scroll.x << "," << c.scroll.y;
        EXPECT_EQ(split.firstColumn, c.firstColumn) << c.scroll.x << "," << c.scroll.y;
        EXPECT_EQ(split.firstRow, c.firstRow) << c.scroll.x << "," << c.scroll.y;
    }
}

} // namespace
