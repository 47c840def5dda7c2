// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/control_step.h"

#include "actors/hero.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "world/world.h"

namespace Torv {

namespace {

// The spells, in the order their actions are read: the action that casts one, the
// counter it spends, and the kind and look it gives the target cell.
struct SpellRule {
    Spell spell;
    ActionFlags action;
    int counter;
    TileKind kind;
    int look;
};
constexpr SpellRule kSpells[] = {
    {kFireSpell, Action::CastFire, Counter::kFireCharges, Fire, Look::kFire},
    {kWaterSpell, Action::CastWater, Counter::kWaterCharges, Water, Look::kWater},
    {kStoneSpell, Action::CastStone, Counter::kStoneCharges, Ground, Look::kStone},
};

// Potions and keys can always be walked onto; anything else only when it is less
// than a step of 14 pixels above the ground the hero stands on.
bool targetPassable(const World& world) {
    const int c = world.targetCell.x;
    const int r = world.targetCell.y;
    const int kind = world.kindAt(c, r);
    if (World::inside(c, r) && (kind == Potion || kind == Key)) {
        return true;
    }
    return world.heightAt(c, r) - world.heroLevel < 14;
}

// Spends one charge of spell `counter` if the hero has it; true when cast.
bool spend(Hero& hero, int counter) {
    const auto index = static_cast<std::size_t>(counter);
    if (hero.counters.size() > index && hero.counters[index] > 0) {
        hero.counters[index] -= 1;
        return true;
    }
    return false;
}

} // namespace

void controlStep(ActionFlags flags, ControlState& state, Hero& hero, World& world, SoundStore& sounds) {
    // Every spell held spends its charge; the last one cast is the one that lands.
    int cast = kNoSpell;
    for (const SpellRule& rule : kSpells) {
        if ((flags & rule.action) && spend(hero, rule.counter)) {
            cast = rule.spell;
        }
    }

    if (flags & Action::GiveUp) {
        state.lost = true;
    }

    // A frame that casts turns the hero but does not move him; vertical steps come
    // every second frame so that a row (8 pixels) takes as long as a column (16).
    const bool passable = targetPassable(world);
    const bool mayStep = cast == kNoSpell && passable;
    float h = 0.f, v = 0.f;
    int dx = 0, dy = 0;
    if (flags & Action::MoveLeft) {
        h = -1.f;
        dx = mayStep ? -1 : dx;
    }
    if (flags & Action::MoveRight) {
        h = 1.f;
        dx = mayStep ? 1 : dx;
    }
    if (flags & Action::MoveUp) {
        v = -1.f;
        dy = mayStep && state.parity ? -1 : dy;
    }
    if (flags & Action::MoveDown) {
        v = 1.f;
        dy = mayStep && state.parity ? 1 : dy;
    }

    // The world's drawing takes the step back from prevScroll if the hero runs into
    // something.
    world.prevScroll = world.scroll;
    world.scroll += sf::Vector2i(dx, dy);

    hero.direction = {h, v};
    hero.facing = {h, v};

    // Last frame's spell lands now, on the cell the hero faces, if he still faces one.
    if (cast == kNoSpell && (h != 0.f || v != 0.f)) {
        for (const SpellRule& rule : kSpells) {
            if (rule.spell == state.lastCast) {
                sounds.playSound(Res::kCastSound);
                world.transmute(rule.kind, rule.look);
            }
        }
    }
    state.lastCast = cast;
}

CellSplit splitCoordinate(int p, int cellSize) {
    if (p >= 0) {
        return {p / cellSize, p % cellSize};
    }
    // Below zero the remainder runs 1..cellSize rather than 0..cellSize-1: at -16 the
    // camera sits in cell -2 shifted by a whole cell, which shows the same picture as
    // cell -1 shifted by nothing.
    const int cell = (p - cellSize) / cellSize;
    return {cell, p - cellSize * cell};
}

CameraSplit splitCamera(int scrollX, int scrollY) {
    const CellSplit x = splitCoordinate(scrollX, 16);
    const CellSplit y = splitCoordinate(scrollY, 8);
    // The grid is slanted: one pixel down is also one pixel left.
    return {x.rem - y.rem, y.rem, x.cell, y.cell};
}

} // namespace Torv
