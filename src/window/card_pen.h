// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text and panels of the cards (title, pause, options), placed in the 320x200 scene but
// drawn sharp at any window size: each line's glyphs are made at the size they take on
// the target and laid on whole pixels, instead of made at the scene's size and stretched.
// A panel is the dark, mostly opaque frame that keeps a card's text readable over any scene.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

#include <string>

namespace Torv {

class CardPen {
public:
    // Draws on `target` as its view (the scene) stands now.
    CardPen(sf::RenderTarget& target, const sf::Font& font);

    // How wide `line` is in the scene at `size` (scene pixels, as sf::Text's size).
    float width(const std::string& line, unsigned size) const;
    // `line` with its top left at `at` in the scene; returns where a line that went on
    // from it would begin (its trailing spaces counted).
    float text(const std::string& line, unsigned size, sf::Vector2f at, sf::Color colour) const;
    // `line` centred on `middle` across.
    void centred(const std::string& line, unsigned size, float top, sf::Color colour, float middle = 160.f) const;
    // A panel over `area` of the scene.
    void panel(sf::FloatRect area) const;

    static const sf::Color kPanel;
    static const sf::Color kPanelEdge;

private:
    float glyphScale() const;

    sf::RenderTarget& target_;
    const sf::Font& font_;
    sf::View scene_;
    sf::Vector2f scale_; // target pixels per scene pixel
};

} // namespace Torv
