// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/world_render_check.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Torv::Test {

namespace {

// Checks rendered pixels against computed colours. A test works out a colour, with blendOver()
// where layers mix, records it with expect(), and passes the image to verify(), which tries each
// recorded point. On a mismatch it saves the image and a darkened copy with the failing points in
// red.
std::string describe(sf::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

sf::Uint8 mix(sf::Uint8 under, int over, int alpha) {
    // Adding 127 rounds the division to the nearest value: 200 over 100 at alpha 128 is (25600 +
    // 12700 + 127) / 255 = 150.
    return static_cast<sf::Uint8>((over * alpha + under * (255 - alpha) + 127) / 255);
}

} // namespace

// Alpha is not compared. The channels widen to int before the subtraction, so a difference can be
// negative.
bool closeColour(sf::Color actual, sf::Color expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

sf::Color blendOver(sf::Color background, sf::Color texture, sf::Color tint) {
    // The tint scales the texture, alpha included, before the blend; a tint channel of 255 leaves
    // the texture's value as it is. The result is opaque.
    const int r = (texture.r * tint.r + 127) / 255;
    const int g = (texture.g * tint.g + 127) / 255;
    const int b = (texture.b * tint.b + 127) / 255;
    const int a = (texture.a * tint.a + 127) / 255;
    return sf::Color(mix(background.r, r, a), mix(background.g, g, a), mix(background.b, b, a));
}

void PixelChecks::expect(int x, int y, sf::Color colour, const std::string& what) {
    checks_.push_back({x, y, colour, what});
}

bool PixelChecks::verify(const sf::Image& image, const std::string& name) const {
    sf::Image diff;
    diff.create(image.getSize().x, image.getSize().y, sf::Color::Black);
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            diff.setPixel(x, y, sf::Color(c.r / 3, c.g / 3, c.b / 3));
        }
    }
    bool allMatch = true;
    for (const Check& check : checks_) {
        // getPixel and setPixel do not check their coordinates, so a point outside the image is
        // never passed to them; it fails and is described as transparent.
        const bool inImage = check.x >= 0 && check.y >= 0 && static_cast<unsigned>(check.x) < image.getSize().x &&
                             static_cast<unsigned>(check.y) < image.getSize().y;
        const sf::Color actual = inImage ? image.getPixel(check.x, check.y) : sf::Color::Transparent;
        if (inImage && closeColour(actual, check.colour))
            continue;
        allMatch = false;
        // This failure does not end the test, so the loop reports every mismatch.
        ADD_FAILURE() << name << ": " << check.what << " at (" << check.x << ", " << check.y << ") is "
                      << describe(actual) << ", expected " << describe(check.colour);
        if (inImage)
            diff.setPixel(check.x, check.y, sf::Color::Red);
    }
    if (!allMatch) {
        image.saveToFile(outputDir() + "/" + name + ".png");
        diff.saveToFile(outputDir() + "/" + name + "_diff.png");
    }
    return allMatch;
}

} // namespace Torv::Test
