// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_overlay.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"

#include <SFML/Graphics/ConvexShape.hpp>

#include <cstdio>
#include <utility>

namespace Torv {

namespace {

// Draws the viewer's own line over the picture of a watched run, with the clip's line above it and
// the help panel last, on top of both. draw turns a WatchStatus into text through overlayText and
// clipLineText, fits a translucent backing to the measured text, and leaves the held keys to
// drawActions and the help to drawHelp. One text_ and one backing_ serve the lines in turn, so
// each must be drawn before it is set up for the next.
constexpr float kMargin = 2.f;
constexpr unsigned kCharacterSize = 8;
constexpr float kLineHeight = static_cast<float>(kCharacterSize) + 2.f;
// Positions below are counted in these units, so the target's view has to span 320 by 200 for the
// corner line to sit on the bottom edge.
constexpr float kViewWidth = 320.f;
constexpr float kViewHeight = 200.f;
// The actions' symbols: a cross of four arrows in a square, then the three spells.
constexpr float kPad = 11.f;
constexpr float kArrow = 3.5f;
constexpr float kSpell = 4.f;
constexpr float kSpellGap = 2.f;
// 11 for the arrows plus 3 x (2 + 4) for the squares makes 29. drawActions moves by the same
// amounts, so a change there has to be made here too.
constexpr float kActionsWidth = kPad + 3.f * (kSpellGap + kSpell);
// How far the keys stand from what they do in the help.
constexpr float kHelpColumn = 72.f;
const sf::Color kBacking(0, 0, 0, 160);
const sf::Color kHelpBacking(0, 0, 0, 210);

// Whole seconds, cut and not rounded, and minutes that run on past the hour: 65.9 s gives 1:05 and
// 3725 s gives 62:05.
std::string clock(sf::Time time) {
    const long long seconds = time.asMicroseconds() / 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

sf::ConvexShape triangle(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Color color) {
    sf::ConvexShape shape(3);
    shape.setPoint(0, a);
    shape.setPoint(1, b);
    shape.setPoint(2, c);
    shape.setFillColor(color);
    return shape;
}

} // namespace

const sf::Color WatchOverlay::kHeld(255, 255, 255);
const sf::Color WatchOverlay::kNotHeld(90, 90, 90);
const sf::Color WatchOverlay::kFire(255, 110, 30);
const sf::Color WatchOverlay::kWater(60, 140, 255);
const sf::Color WatchOverlay::kStone(190, 170, 140);

std::string overlayText(const WatchStatus& status) {
    std::string text = "game " + std::to_string(status.game) + " of " + std::to_string(status.games) + "  " +
                       clock(status.time) + " / " + clock(status.length) + "  ";
    // The end outranks a jump, and a jump outranks the speed, so one of the three shows. A paused
    // jump at progress 0.5 may read "game 2 of 3  1:05 / 3:20  to 3:05  50%  paused".
    if (!status.ended.empty()) {
        text += status.ended;
    } else if (!status.jump.empty()) {
        const int percent = static_cast<int>(status.jumpProgress * 100.f);
        text += status.jump + "  " + std::to_string(percent) + "%";
    } else {
        text += status.speed;
    }
    // Whenever it is in force, at the end and through a jump too: it holds where they land.
    if (status.paused) {
        text += "  paused";
    }
    // draw hands in a copy without marks, so the corner line on the picture does not get this
    // part.
    if (!status.marks.empty()) {
        text += "  " + status.marks;
    }
    return text;
}

// Built once, on the first call, so the reference stays good afterwards. The rows are plain text
// with no tie to WatchKeys: a key changed there must be changed here by hand. The panel's height
// follows the number of rows.
const std::vector<WatchKeyHelp>& watchKeysHelp() {
    static const std::vector<WatchKeyHelp> keys = {
        {"Space", "pause, play on"},
        {".", "one frame on, paused"},
        {"+  -", "faster, slower"},
        {"Left  Right", "5 s back, 5 s on"},
        {"Home", "start of this game"},
        {"Page Up", "previous game (in its first 3 s)"},
        {"Page Down", "next game"},
        {"I", "show the keys held"},
        {"[  ]", "mark a clip's start, end"},
        {"E", "export the clip (or this game)"},
        {"H  ?", "these keys"},
        {"Escape", "quit"},
    };
    return keys;
}

WatchOverlay::WatchOverlay(TextStore& texts) {
    // sf::Text keeps a pointer to its font, not a copy, so the font has to outlive this overlay.
    text_.setFont(texts.getFont(Res::kFont));
    text_.setCharacterSize(kCharacterSize);
    text_.setFillColor(sf::Color::White);
    backing_.setFillColor(kBacking);
}

std::string clipLineText(const WatchStatus& status) {
    // With at most one part filled, joining them needs no gap, and with neither the result is
    // empty and draw leaves the line out.
    if (status.marks.empty() || status.clip.empty()) {
        return status.marks + status.clip;
    }
    return status.marks + "  " + status.clip;
}

void WatchOverlay::draw(sf::RenderTarget& target, const WatchStatus& status) {
    // The marks go on the clip's line above: the corner line keeps its width.
    WatchStatus corner = status;
    corner.marks.clear();
    text_.setString(overlayText(corner));
    // 200 - 10 - 2 = 188. The backing starts one unit higher, at 187, and its height of 13 takes
    // it exactly to the bottom edge.
    const float top = kViewHeight - kLineHeight - kMargin;
    const sf::FloatRect bounds = text_.getLocalBounds();
    // Local bounds leave out the text's position, so the margin it is drawn at is added to get its
    // right edge on the picture.
    const float textRight = bounds.left + bounds.width + kMargin;
    const float width = textRight + kMargin + (status.showActions ? kActionsWidth + kMargin : 0.f);
    backing_.setFillColor(kBacking);
    backing_.setPosition(0.f, top - 1.f);
    backing_.setSize({width, kLineHeight + kMargin + 1.f});
    text_.setPosition(kMargin, top);
    target.draw(backing_);
    target.draw(text_);
    if (status.showActions) {
        drawActions(target, textRight + kMargin, top, status.actions);
    }
    const std::string clip = clipLineText(status);
    if (!clip.empty()) {
        text_.setString(clip);
        const float clipTop = top - kLineHeight - kMargin;
        const sf::FloatRect clipBounds = text_.getLocalBounds();
        backing_.setPosition(0.f, clipTop - 1.f);
        backing_.setSize({clipBounds.left + clipBounds.width + 2.f * kMargin, kLineHeight + kMargin + 1.f});
        text_.setPosition(kMargin, clipTop);
        target.draw(backing_);
        target.draw(text_);
    }
    if (status.help) {
        drawHelp(target);
    }
}

void WatchOverlay::drawActions(sf::RenderTarget& target, float left, float top, ActionFlags actions) {
    // Tests the action's bit. An action not held gets the same grey whatever its colour when held.
    const auto shade = [actions](ActionFlags action, sf::Color held) {
        return (actions & action) != 0 ? held : kNotHeld;
    };
    const float right = left + kPad;
    const float bottom = top + kPad;
    const float midX = left + kPad / 2.f;
    const float midY = top + kPad / 2.f;
    // Each arrow has its tip on the middle of one side of the pad and its base 3.5 units inwards,
    // so opposite arrows leave 4 of the 11 units free between them.
    target.draw(
        triangle({midX, top}, {midX - 3.f, top + kArrow}, {midX + 3.f, top + kArrow}, shade(Action::MoveUp, kHeld)));
    target.draw(triangle({midX, bottom}, {midX - 3.f, bottom - kArrow}, {midX + 3.f, bottom - kArrow},
                         shade(Action::MoveDown, kHeld)));
    target.draw(triangle({left, midY}, {left + kArrow, midY - 3.f}, {left + kArrow, midY + 3.f},
                         shade(Action::MoveLeft, kHeld)));
    target.draw(triangle({right, midY}, {right - kArrow, midY - 3.f}, {right - kArrow, midY + 3.f},
                         shade(Action::MoveRight, kHeld)));
    float x = right + kSpellGap;
    for (const auto& [action, color] : {std::pair{Action::CastFire, kFire}, std::pair{Action::CastWater, kWater},
                                        std::pair{Action::CastStone, kStone}}) {
        sf::RectangleShape spell({kSpell, kSpell});
        spell.setPosition(x, midY - kSpell / 2.f);
        spell.setFillColor(shade(action, color));
        target.draw(spell);
        x += kSpell + kSpellGap;
    }
}

void WatchOverlay::drawHelp(sf::RenderTarget& target) {
    const std::vector<WatchKeyHelp>& keys = watchKeysHelp();
    // The keys, then a last line on how the help goes away.
    const float height = static_cast<float>(keys.size() + 2) * kLineHeight + 2.f * kMargin;
    const float width = 240.f;
    const float left = (kViewWidth - width) / 2.f;
    // Centred in the space above the corner line. Twelve rows give a height of 14 x 10 + 4 = 144,
    // so the panel runs from 21 to 165 and covers neither the corner line at 188 nor the clip's at
    // 176.
    const float top = (kViewHeight - kLineHeight - 2.f * kMargin - height) / 2.f;
    sf::RectangleShape panel({width, height});
    panel.setPosition(left, top);
    panel.setFillColor(kHelpBacking);
    target.draw(panel);
    float y = top + kMargin;
    for (const WatchKeyHelp& key : keys) {
        text_.setString(key.keys);
        text_.setPosition(left + 3.f * kMargin, y);
        target.draw(text_);
        text_.setString(key.does);
        text_.setPosition(left + 3.f * kMargin + kHelpColumn, y);
        target.draw(text_);
        y += kLineHeight;
    }
    text_.setString("any key closes this");
    // y already stands below the last key, so adding a line height leaves one row blank. That row
    // and this one are the 2 added to the number of keys in the height.
    text_.setPosition(left + 3.f * kMargin, y + kLineHeight);
    target.draw(text_);
}

} // namespace Torv
