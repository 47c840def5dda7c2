// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmark's scenarios: one game brought to a number of demons and played on a
// scripted walk with the 1/60 s clock, its frames timed phase by phase beside the
// floor; and world generation.
#include "bench/statistics.h"
#include "game/game.h"
#include "render/scene_target.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstddef>
#include <vector>

namespace Torv::Bench {

struct ScenarioFigures {
    std::size_t demonsBefore = 0;
    std::size_t demonsAfter = 0;
    Spread update;
    Spread drawing;
    Spread frame;
    Spread updateCpu;
    Spread drawingCpu;
    Spread frameCpu;
    Spread floorCpu;
    Spread clearDisplayCpu;
    double drawToFloorCpu = 0.0;
    Spread drawCalls;
    Spread floorQuads;
    Spread floor;
    Spread clearDisplay;
    double drawToFloor = 0.0; // median drawing / median floor
    // The fill floor: clear, one window-sized quad through the lighting shader, display.
    Spread fillFloor;
    Spread fillFloorCpu;
    // The scaled floor: the scene's picture cleared and put on the screen (one scaled
    // copy where it is drawn off-screen), then displayed; the least any frame costs.
    Spread scaledFloor;
    Spread scaledFloorCpu;
    double fillRatio = 0.0;    // median drawing / median fill floor, wall clock
    double fillRatioCpu = 0.0; // the same in CPU time
    Spread textureChanges;
    Spread hidden; // sprites culled whole
    Spread cut;    // sprites drawn in part
    long rssMb = 0;
};

// One game brought to about `demons` demons, then `frames` frames measured. `cull`
// false draws every sprite the world emits, hidden or not, to compare.
// The frames are drawn through `scene`, the window's, as the game draws them.
ScenarioFigures runScenario(sf::RenderWindow& window, SceneTarget& scene, const GameServices& services,
                            std::size_t demons, int frames, bool cull = true);
void printScenario(const char* name, const ScenarioFigures& f);

// The benchmark's walk, one held set of actions a frame: it scrolls every way, stops,
// and casts now and then; it never gives up.
std::vector<ActionFlags> walkFlags();

// Median milliseconds to generate one world, over `worlds` worlds.
double generationMillis(int worlds);

} // namespace Torv::Bench
