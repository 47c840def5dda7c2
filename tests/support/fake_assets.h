// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-in assets for tests: every image id is a solid 24x24 square of a colour of its
// own (so a render test can tell which look was drawn where), every sound id a short
// silent WAV. Build the stores on fakeAssets() instead of the embedded table.
#include "assets/resource_table.h"

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace Torv::Test {

// The colour of the fake image behind an id; distinct for every id from 107 to 166.
sf::Color fakeColour(ResourceId id);

// Encoded files, for tables of a test's own.
std::string solidPng(sf::Color colour, unsigned width = 24, unsigned height = 24);
std::string silentWav();

// Images for 107 and 116 to 164 and sounds 120, 165 and 166; built once per process.
// Also keeps the graphics open for the process (see keepGraphicsOpen).
const MemoryResourceTable& fakeAssets();

// SFML drops its X connection each time its last texture goes and opens a new one with
// the next; a test X server refuses connections that come dozens a second. One context
// held for the whole test process keeps the single connection open.
void keepGraphicsOpen();

} // namespace Torv::Test
