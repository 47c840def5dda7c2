// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_overlay.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"

#include <cstdio>

namespace Torv {

namespace {

constexpr float kMargin = 2.f;
constexpr unsigned kCharacterSize = 8;
constexpr float kViewHeight = 200.f;

} // namespace

std::string overlayText(const WatchStatus& status) {
    const long long seconds = status.time.asMicroseconds() / 1000000;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lld:%02lld", seconds / 60, seconds % 60);
    std::string text = "game " + std::to_string(status.game) + "  " + clock + "  ";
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
    return text;
}

WatchOverlay::WatchOverlay(TextStore& texts) {
    text_.setFont(texts.getFont(Res::kFont));
    text_.setCharacterSize(kCharacterSize);
    text_.setFillColor(sf::Color::White);
    backing_.setFillColor(sf::Color(0, 0, 0, 160));
}

void WatchOverlay::draw(sf::RenderTarget& target, const WatchStatus& status) {
    text_.setString(overlayText(status));
    const float lineHeight = static_cast<float>(kCharacterSize) + 2.f;
    const float top = kViewHeight - lineHeight - kMargin;
    const sf::FloatRect bounds = text_.getLocalBounds();
    backing_.setPosition(0.f, top - 1.f);
    backing_.setSize({bounds.left + bounds.width + 2.f * kMargin, lineHeight + kMargin + 1.f});
    text_.setPosition(kMargin, top);
    target.draw(backing_);
    target.draw(text_);
}

} // namespace Torv
