#pragma once
// What the end-to-end reliability tests need to tell from the game's window alone:
// whether it still shows the title card, and passing that card as a player does.
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "support/x11_session.h"

#include <chrono>
#include <exception>

namespace Torv::Test {

// How far a picture of the window is from the title card: the mean difference of
// 8x8-pixel block averages, whatever size the window has been stretched to.
inline double distanceFromTitle(const sf::Image& window) {
    static const sf::Image title = [] {
        const ResourceBytes bytes = peekResource(embeddedResources(), Res::kTitleCard);
        sf::Image image;
        image.loadFromMemory(bytes.data, bytes.size);
        return image;
    }();
    const double sx = window.getSize().x / 320.0, sy = window.getSize().y / 200.0;
    double total = 0;
    int blocks = 0;
    for (unsigned by = 0; by < 200; by += 8) {
        for (unsigned bx = 0; bx < 320; bx += 8) {
            const sf::Color a = meanColour(title, bx, by, 8, 8);
            const sf::Color b = meanColour(window, static_cast<unsigned>(bx * sx), static_cast<unsigned>(by * sy),
                                           static_cast<unsigned>(8 * sx), static_cast<unsigned>(8 * sy));
            total += colourDistance(a, b) / 3.0;
            ++blocks;
        }
    }
    return total / blocks;
}

// A window that has gone (the game ended) shows no title.
inline bool showsTitle(X11Session& x, Window window) {
    try {
        return distanceFromTitle(x.grabWindow(window)) < 12.0;
    } catch (const std::exception&) {
        return false;
    }
}

// Waits for the title card, then releases a key until the game is on. Stops as soon as
// `stop` holds (the game ended, or a box took over); false if the title never showed
// or never went.
template <typename Stop> bool passTitle(X11Session& x, Window window, Stop stop) {
    using namespace std::chrono_literals;
    if (!waitUntil([&] { return stop() || showsTitle(x, window); }, 30s))
        return false;
    return waitUntil(
        [&] {
            if (stop())
                return true;
            tapKey("space");
            return waitUntil([&] { return stop() || !showsTitle(x, window); }, 1500ms);
        },
        30s);
}

inline bool passTitle(X11Session& x, Window window) {
    return passTitle(x, window, [] { return false; });
}

} // namespace Torv::Test
