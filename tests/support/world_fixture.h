// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A world built on the fake assets with a random sequence of its own, flattened to plain
// ground so that each test lays out just the cells it needs. Needs an X display (the
// look table loads textures).
#include "actors/hero.h"
#include "assets/sound_store.h"
#include "assets/texture_store.h"
#include "world/world.h"
#include "world/world_generation.h"

#include <memory>

namespace Torv::Test {

void ignoreErrorBox(const std::string& text, const std::string& caption);

struct CellSetup {
    int kind = Ground;
    int look = Look::kGround;
    int height = 16;
    std::uint32_t tint = 0xffffffffu;
};

class WorldFixture {
public:
    WorldFixture();

    // Plain ground everywhere: height 16, Ground, the plain-ground look, with the given tint.
    void flatten(std::uint32_t tint = Generation::kGrey);
    void setCell(int x, int y, const CellSetup& cell);

    TextureStore textures;
    SoundStore sounds;
    Random random;
    std::unique_ptr<World> world;
    std::shared_ptr<Hero> hero;
};

} // namespace Torv::Test
