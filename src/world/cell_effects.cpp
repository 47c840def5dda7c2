// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/hero.h"
#include "assets/sound_store.h"
#include "world/world.h"

namespace Torv {

namespace {

constexpr float kElementHarm = 0.01f;
constexpr float kHealing = 0.01f;

// Counters the hero lacks read as 0 and are never written.
bool hasCounter(const Hero& hero, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < hero.counters.size();
}

bool isPotionLook(int look) {
    return look >= Look::kFirePotion && look <= Look::kMagentaPotion;
}

// The counter a potion look adds to: fire, water, stone charges, magenta potions.
int potionCounter(int look) {
    return look - Look::kFirePotion + Counter::kFireCharges;
}

} // namespace

void World::touch(int column, int row) {
    if (!hero)
        return;
    const int k = kindAt(column, row);
    const int look = lookAt(column, row);
    switch (k) {
    case Ground:
        if (look == Look::kHealing)
            hero->health += kHealing;
        break;
    case Fire:
    case Water:
        hero->health -= kElementHarm;
        break;
    case Potion:
        // A taken potion keeps its kind so the cell stays walkable; its plain look
        // is what stops it giving anything more.
        if (isPotionLook(look)) {
            sounds.playSound(Res::kPickupSound);
            if (hasCounter(*hero, potionCounter(look)))
                hero->counters[potionCounter(look)] += 1;
            spriteIndex[indexOf(column, row)] = Look::kGround;
        }
        break;
    case Key:
        sounds.playSound(Res::kPickupSound);
        if (hasCounter(*hero, Counter::kKeysMissing))
            hero->counters[Counter::kKeysMissing] -= 1;
        ++tally.keysCollected;
        kind[indexOf(column, row)] = Ground;
        spriteIndex[indexOf(column, row)] = Look::kGround;
        break;
    case Exit:
        if (!hasCounter(*hero, Counter::kKeysMissing) || hero->counters[Counter::kKeysMissing] <= 0)
            won = true;
        break;
    default:
        break;
    }
}

void World::transmute(int newKind, int newLook) {
    if (!inside(targetCell.x, targetCell.y))
        return;
    // The tint stays: a spell changes what the cell is, not the colour it was given.
    const int i = indexOf(targetCell.x, targetCell.y);
    spriteIndex[i] = newLook;
    kind[i] = newKind;
    height[i] = 16;
}

} // namespace Torv
