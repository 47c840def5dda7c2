// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/lighting_shader.h"

namespace Torv {

void LightingShader::load(const std::string& vertexSource, const std::string& fragmentSource) {
    loadFromMemory(vertexSource, fragmentSource);
    // Until the window reports its real size this stays at the start value.
    setUniform("resolution", sf::Vector2f(640.f, 480.f));
}

} // namespace Torv
