// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/card_pen.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace Torv {

const sf::Color CardPen::kPanel(14, 12, 24, 232);
const sf::Color CardPen::kPanelEdge(150, 120, 60);

namespace {

sf::Text glyphs(const std::string& line, const sf::Font& font, unsigned size, float scale) {
    const auto pixels = static_cast<unsigned>(std::max(1.f, std::round(static_cast<float>(size) * scale)));
    return sf::Text(line, font, pixels);
}

} // namespace

CardPen::CardPen(sf::RenderTarget& target, const sf::Font& font)
    : target_(target), font_(font), scene_(target.getView()) {
    const sf::Vector2f pixels(target.getSize());
    const sf::Vector2f seen = scene_.getSize();
    scale_ = {seen.x > 0.f ? pixels.x / seen.x : 1.f, seen.y > 0.f ? pixels.y / seen.y : 1.f};
}

float CardPen::glyphScale() const {
    // Letters keep their own shape on a window of any shape, as large as the scene's
    // narrower side lets them be: a line never takes more room in the scene than at
    // the scene's own shape, so it stays inside its panel.
    return std::min(scale_.x, scale_.y);
}

float CardPen::width(const std::string& line, unsigned size) const {
    const sf::FloatRect bounds = glyphs(line, font_, size, glyphScale()).getLocalBounds();
    return (bounds.left + bounds.width) / scale_.x;
}

float CardPen::text(const std::string& line, unsigned size, sf::Vector2f at, sf::Color colour) const {
    sf::Text text = glyphs(line, font_, size, glyphScale());
    text.setFillColor(colour);
    const sf::Vector2f corner = target_.mapPixelToCoords({0, 0}, scene_);
    text.setPosition(std::round((at.x - corner.x) * scale_.x), std::round((at.y - corner.y) * scale_.y));
    const sf::Vector2f pixels(target_.getSize());
    target_.setView(sf::View(sf::FloatRect(0.f, 0.f, pixels.x, pixels.y)));
    target_.draw(text);
    target_.setView(scene_);
    return at.x + (text.findCharacterPos(line.size()).x - text.getPosition().x) / scale_.x;
}

void CardPen::centred(const std::string& line, unsigned size, float top, sf::Color colour, float middle) const {
    text(line, size, {middle - width(line, size) / 2.f, top}, colour);
}

void CardPen::panel(sf::FloatRect area) const {
    sf::RectangleShape shape({area.width, area.height});
    shape.setPosition(area.left, area.top);
    shape.setFillColor(kPanel);
    shape.setOutlineColor(kPanelEdge);
    // One pixel of the target, however far the scene is stretched.
    shape.setOutlineThickness(-1.f / std::max(1.f, std::min(scale_.x, scale_.y)));
    target_.draw(shape);
}

} // namespace Torv
