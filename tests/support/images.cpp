// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/images.h"

#include "support/test_paths.h"

#include <cstdlib>

namespace Torv::Test {

// Measures how alike two pictures are, by single pixels or by averaged blocks, and saves pictures
// as PNG files. The block comparison builds on the mean colour and the colour distance, which lets
// it compare pictures of different sizes. The rectangle to average is clipped to the image, and
// one with no pixel inside gives black.
sf::Color meanColour(const sf::Image& image, unsigned left, unsigned top, unsigned width, unsigned height) {
    unsigned long r = 0, g = 0, b = 0, n = 0;
    for (unsigned y = top; y < top + height && y < image.getSize().y; ++y)
        for (unsigned x = left; x < left + width && x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    if (n == 0)
        return sf::Color::Black;
    return sf::Color(r / n, g / n, b / n);
}

int colourDistance(sf::Color a, sf::Color b) {
    // The channels are 8 bits wide and are promoted to int before the subtraction, so a negative
    // difference doesn't wrap. The result runs from 0 to 765.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

double differingFraction(const sf::Image& a, const sf::Image& b, int tolerance) {
    // Images of different sizes have no matching pixels, so they count as wholly different.
    if (a.getSize() != b.getSize())
        return 1.0;
    unsigned long differing = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            // One channel beyond the tolerance is enough, and a difference equal to it still
            // passes.
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance)
                ++differing;
        }
    return static_cast<double>(differing) / (static_cast<double>(a.getSize().x) * a.getSize().y);
}

double viewDistance(const sf::Image& a, const sf::Image& b) {
    // Image pixels per view pixel, worked out for each picture and axis: a 640x400 picture has 2
    // and 2, so the block at view x 8 starts at pixel 16 and is 16 wide.
    const double ax = a.getSize().x / 320.0, ay = a.getSize().y / 200.0;
    const double bx = b.getSize().x / 320.0, by = b.getSize().y / 200.0;
    double total = 0;
    int blocks = 0;
    for (unsigned y = 0; y < 200; y += 8) {
        for (unsigned x = 0; x < 320; x += 8) {
            const sf::Color ca = meanColour(a, static_cast<unsigned>(x * ax), static_cast<unsigned>(y * ay),
                                            static_cast<unsigned>(8 * ax), static_cast<unsigned>(8 * ay));
            const sf::Color cb = meanColour(b, static_cast<unsigned>(x * bx), static_cast<unsigned>(y * by),
                                            static_cast<unsigned>(8 * bx), static_cast<unsigned>(8 * by));
            // Dividing by the three channels keeps the result between 0 and 255. There are 40 by
            // 25 blocks, so each weighs a thousandth of the mean.
            total += colourDistance(ca, cb) / 3.0;
            ++blocks;
        }
    }
    return total / blocks;
}

std::string saveArtefact(const sf::Image& image, const std::string& name) {
    const std::string path = outputDir() + "/" + name + ".png";
    image.saveToFile(path);
    return path;
}

} // namespace Torv::Test
