// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much multisampling the game's window asks for, and whether the scene is drawn
// small and scaled to the window. The game asks for level 8 and draws at the window's
// size, except where OpenGL is rendered in software (the renderer its context reports
// is Mesa's llvmpipe or softpipe, or calls itself software): there multisampling costs
// more than the rest of the frame, and every window pixel is paid for, so the game
// would miss 60 frames a second in a large window. The sprites sit on whole pixels of
// the scene, so the picture loses little either way.
#include <string>

namespace Torv {

constexpr unsigned kAskedAntialiasing = 8;

// Whether an OpenGL renderer string names a software rasteriser.
bool isSoftwareRenderer(const std::string& renderer);

// The level to ask for on the named renderer.
unsigned antialiasingFor(const std::string& renderer);

// The renderer string that the library's OpenGL contexts report (empty when no
// context could be made). The first call loads the driver and keeps it for the run.
std::string openGlRenderer();

// The level to ask for on this display: antialiasingFor(openGlRenderer()).
unsigned windowAntialiasing();

// Whether the game draws its scene through a scaled SceneTarget on this display: on a
// software rasteriser. Asked once a run.
bool scalesScene();

} // namespace Torv
