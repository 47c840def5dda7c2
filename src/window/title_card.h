// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title card shown once per run: story, how to play and the controls. It stays
// until a key or pad button is released (a press alone never passes it).
#include "render/scene_target.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace Torv {

class FramePacer;
class TextureStore;

// Draws through `scene`, the window's; returns true when the title was released,
// false when the window was closed. The card is drawn at the pacer's beat, or as fast
// as the window goes without one.
bool showTitleCard(sf::RenderWindow& window, SceneTarget& scene, TextureStore& textures, FramePacer* pacer = nullptr);

} // namespace Torv
