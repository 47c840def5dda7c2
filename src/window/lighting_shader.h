// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The light that sits on the hero: a fragment shader that darkens every pixel of the
// world by its distance from "lightPos". Only the world's drawing uses it.
#include <SFML/Graphics/Shader.hpp>

#include <string>

namespace Torv {

class TextStore;

class LightingShader : public sf::Shader {
public:
    // Builds the shader from its two embedded sources. A shader that does not compile
    // is left empty: SFML says why on its error stream and the world is drawn unlit.
    void load(const std::string& vertexSource, const std::string& fragmentSource);
};

} // namespace Torv
