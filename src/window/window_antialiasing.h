// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much multisampling the game's window asks for. The game asks for level 8, except
// where OpenGL is rendered in software (the renderer its context reports is Mesa's
// llvmpipe or softpipe, or calls itself software): there multisampling costs more
// than the rest of the frame, and the game would miss 60 frames a second with it.
// The sprites sit on whole pixels of the scene, so the picture loses little without it.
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

} // namespace Torv
