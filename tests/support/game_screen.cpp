// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_screen.h"

#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "support/game_fixture.h"

#include <algorithm>

#include <exception>

namespace Torv::Test {

// Recognises the title and death cards in pictures of the window by comparing them with the images
// embedded in the game. Each card is decoded once and kept. The title is compared by block
// averages at any window size, while the death card needs a 320x200 view, which viewPicture makes.
const sf::Image& titleCardImage() {
    static const sf::Image title = [] {
        const ResourceBytes bytes = peekResource(embeddedResources(), Res::kTitleCard);
        sf::Image image;
        image.loadFromMemory(bytes.data, bytes.size);
        return image;
    }();
    return title;
}

double distanceFromTitle(const sf::Image& window) {
    return viewDistance(titleCardImage(), window);
}

bool showsTitle(X11Session& x, Window window) {
    try {
        return distanceFromTitle(x.grabWindow(window)) < 12.0;
    } catch (const std::exception&) {
        // A grab that throws counts as no title, so callers that poll need no handling of their
        // own.
        return false;
    }
}

sf::Image viewPicture(const sf::Image& window) {
    if (window.getSize() == sf::Vector2u(320, 200)) {
        return window;
    }
    sf::Image small;
    small.create(320, 200);
    for (unsigned y = 0; y < 200; ++y) {
        for (unsigned x = 0; x < 320; ++x) {
            // Takes the nearest pixel without blending: in a 640x400 window, view pixel (100, 50)
            // reads (200, 100).
            small.setPixel(x, y, window.getPixel(x * window.getSize().x / 320, y * window.getSize().y / 200));
        }
    }
    return small;
}

double deathCardShown(const sf::Image& view) {
    static const sf::Image card = [] {
        const ResourceBytes bytes = peekResource(embeddedResources(), Res::kDeathCard);
        sf::Image image;
        image.loadFromMemory(bytes.data, bytes.size);
        return image;
    }();
    double best = 0.0;
    // The bound lies a little above 2 so that rounding in the repeated float additions doesn't
    // drop the last step.
    for (float scale = 0.1f; scale <= 2.01f; scale += 0.05f) {
        best = std::max(best, cardShown(view, card, scale, 0.f));
    }
    return best;
}

} // namespace Torv::Test
