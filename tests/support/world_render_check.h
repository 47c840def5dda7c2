// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel expectations for render tests: a list of (x, y, colour) checked with a small
// per-channel tolerance, because software rasterisers differ slightly between machines.
// On failure the actual image and a diff (failing pixels in red) go to the test output.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <string>
#include <vector>

namespace Torv::Test {

constexpr int kChannelTolerance = 3;

bool closeColour(sf::Color actual, sf::Color expected, int tolerance = kChannelTolerance);

// The colour a sprite pixel of texture colour `texture`, drawn in colour `tint` with
// alpha blending, leaves on an opaque background.
sf::Color blendOver(sf::Color background, sf::Color texture, sf::Color tint);

class PixelChecks {
public:
    void expect(int x, int y, sf::Color colour, const std::string& what);
    // Adds a GoogleTest failure per differing pixel; saves <name>.png and <name>_diff.png
    // under the test output when any differ. Returns whether all matched.
    bool verify(const sf::Image& image, const std::string& name) const;

private:
    struct Check {
        int x;
        int y;
        sf::Color colour;
        std::string what;
    };
    std::vector<Check> checks_;
};

} // namespace Torv::Test
