// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game window. It exists to keep the lighting shader's "resolution" uniform equal
// to the window's real size, so the light keeps its place and shape when resized; a
// frame drawn into a smaller picture that is scaled to the window (SceneTarget) tells
// the light that picture's size itself. All drawing stays in the 320x200 default
// view, stretched to the window.
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>

namespace Torv {

class HookedRenderWindow : public sf::RenderWindow {
public:
    HookedRenderWindow(sf::VideoMode mode, const sf::String& title, sf::Uint32 style,
                       const sf::ContextSettings& settings);

    void setShader(sf::Shader* lighting);

    sf::Shader* shader = nullptr;

protected:
    void onResize() override;
};

} // namespace Torv
