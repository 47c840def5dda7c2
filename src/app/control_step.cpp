#include "app/control_step.h"

#include "actors/hero.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "world/world.h"

namespace Torv {

namespace {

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
bool spend(Hero& hero, std::size_t counter) {
    if (hero.counters.size() > counter && hero.counters[counter] > 0) {
        hero.counters[counter] -= 1;
        return true;
    }
    return false;
}

} // namespace

void controlStep(ActionFlags flags, ControlState& state, Hero& hero, World& world, SoundStore& sounds) {
    int cast = 0;
    if ((flags & Action::CastFire) && spend(hero, 1)) {
        cast = 1;
    }
    if ((flags & Action::CastWater) && spend(hero, 2)) {
        cast = 2;
    }
    if ((flags & Action::CastStone) && spend(hero, 3)) {
        cast = 3;
    }

    if (flags & Action::GiveUp) {
        state.lost = true;
    }

    // A frame that casts turns the hero but does not move him; vertical steps come
    // every second frame so that a row (8 pixels) takes as long as a column (16).
    const bool passable = targetPassable(world);
    const bool mayStep = cast == 0 && passable;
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
    if (cast == 0 && (h != 0.f || v != 0.f)) {
        switch (state.lastCast) {
        case 1:
            sounds.playSound(Res::kCastSound);
            world.transmute(Fire, 4);
            break;
        case 2:
            sounds.playSound(Res::kCastSound);
            world.transmute(Water, 8);
            break;
        case 3:
            sounds.playSound(Res::kCastSound);
            world.transmute(Ground, 2);
            break;
        default:
            break;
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
