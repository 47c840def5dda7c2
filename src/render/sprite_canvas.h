// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the world's drawing puts its sprites, one at a time and in order. The game
// hands the world a SpriteBatch that merges them into a few vertex arrays; a
// TargetCanvas draws each sprite at once and is the plain reference the batch must
// match pixel for pixel. sf::RenderTarget::draw is not virtual, hence this interface.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>

namespace Torv {

class SpriteCanvas {
public:
    virtual ~SpriteCanvas() = default;
    virtual void draw(const sf::Sprite& sprite, const sf::RenderStates& states = sf::RenderStates::Default) = 0;
};

// Drops every sprite: for frames run for their rules alone, with nobody to see them.
class DiscardCanvas : public SpriteCanvas {
public:
    void draw(const sf::Sprite&, const sf::RenderStates& = sf::RenderStates::Default) override {}
};

// One draw call per sprite, straight into a render target.
class TargetCanvas : public SpriteCanvas {
public:
    explicit TargetCanvas(sf::RenderTarget& target) : target(target) {}
    void draw(const sf::Sprite& sprite, const sf::RenderStates& states = sf::RenderStates::Default) override {
        target.draw(sprite, states);
        ++drawCalls;
    }

    sf::RenderTarget& target;
    std::int64_t drawCalls = 0;
};

} // namespace Torv
