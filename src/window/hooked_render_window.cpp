// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/hooked_render_window.h"

namespace Torv {

// Passes each resize on to the lighting shader, once setShader has hooked one.
HookedRenderWindow::HookedRenderWindow(sf::VideoMode mode, const sf::String& title, sf::Uint32 style,
                                       const sf::ContextSettings& settings)
    : sf::RenderWindow(mode, title, style, settings) {}

void HookedRenderWindow::setShader(sf::Shader* lighting) {
    shader = lighting;
}

void HookedRenderWindow::onResize() {
    sf::RenderWindow::onResize();
    // Null until setShader is called. Hooking sends no size by itself, so the shader learns it at
    // the next resize unless the caller sets it.
    if (shader) {
        const sf::Vector2u size = getSize();
        shader->setUniform("resolution", sf::Vector2f(static_cast<float>(size.x), static_cast<float>(size.y)));
    }
}

} // namespace Torv
