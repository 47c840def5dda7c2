// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/world_fixture.h"

#include "support/fake_assets.h"

namespace Torv::Test {

// Puts a hero into a world built on fake assets and lays out its cells by writing the world's
// arrays directly. A test calls flatten() before setCell(), since flatten() overwrites every cell.
void ignoreErrorBox(const std::string&, const std::string&) {}

WorldFixture::WorldFixture()
    : textures(fakeAssets(), ignoreErrorBox), sounds(fakeAssets(), ignoreErrorBox),
      world(std::make_unique<World>(textures, sounds, random)), hero(std::make_shared<Hero>(1.f, textures)) {
    world->setHero(hero);
}

void WorldFixture::flatten(std::uint32_t tint) {
    for (int i = 0; i < kCellCount; ++i) {
        world->height[i] = 16;
        world->tint[i] = tint;
        world->kind[i] = Ground;
        world->spriteIndex[i] = Look::kGround;
    }
}

void WorldFixture::setCell(int x, int y, const CellSetup& cell) {
    // One index serves all four arrays. A field left out of CellSetup writes its default, not the
    // cell's old value.
    const int i = World::indexOf(x, y);
    world->height[i] = cell.height;
    world->tint[i] = cell.tint;
    world->kind[i] = cell.kind;
    world->spriteIndex[i] = cell.look;
}

} // namespace Torv::Test
