// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel-worldmap: shows designers (and checks) the worlds a run generates. Worlds are
// generated one after another from the start of the run's sequence, as in a run where
// no demon draws between games, and world N is written as a map or as text.
//   ostravel-worldmap N map.png   one pixel per cell: colour by kind and look, brightness by height
//   ostravel-worldmap --text N    256 lines of "kind:height:look" cells, row 0 first
#include "tools/shared/new_image_file.h"
#include "world/random.h"
#include "world/tile_kind.h"
#include "world/world_generation.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

using namespace Torv;

int usage() {
    std::cerr << "usage: ostravel-worldmap N map.png\n"
                 "       ostravel-worldmap --text N\n"
                 "N counts the worlds of a run from 1.\n";
    return 2;
}

bool parseCount(const std::string& text, int& count) {
    try {
        std::size_t used = 0;
        count = std::stoi(text, &used);
        return used == text.size() && count >= 1;
    } catch (const std::exception&) {
        return false;
    }
}

void generateNth(int n, CellLayers& cells) {
    Random random;
    for (int i = 0; i < n; ++i)
        generateWorld(cells.view(), random);
}

sf::Color lookColour(int kind, int look) {
    switch (look) {
    case Look::kGround:
        return kind == Potion ? sf::Color(170, 150, 90) : sf::Color(110, 150, 70); // a taken potion shows
    case Look::kStone:
        return sf::Color(160, 160, 160);
    case Look::kFire:
    case Look::kFire + 1:
    case Look::kFire + 2:
    case Look::kFire + 3:
        return sf::Color(240, 90, 20);
    case Look::kWater:
    case Look::kWater + 1:
    case Look::kWater + 2:
    case Look::kWater + 3:
        return sf::Color(40, 90, 230);
    case Look::kHealing:
        return sf::Color(255, 60, 130);
    case Look::kFirePotion:
        return sf::Color(255, 0, 0);
    case Look::kWaterPotion:
        return sf::Color(0, 40, 255);
    case Look::kStonePotion:
        return sf::Color(255, 255, 255);
    case Look::kMagentaPotion:
        return sf::Color(255, 0, 255);
    case Look::kKey:
        return sf::Color(255, 220, 0);
    case Look::kExit:
        return sf::Color(0, 240, 240);
    default:
        return sf::Color(0, 0, 0);
    }
}

sf::Color cellColour(int kind, int height, int look) {
    const sf::Color base = lookColour(kind, look);
    // Pick-ups and exits stay at full strength so they stand out from the ground.
    if (kind == Potion || kind == Key || kind == Exit)
        return base;
    const float brightness = 0.35f + 0.65f * static_cast<float>(std::clamp(height, 0, 128)) / 128.f;
    return sf::Color(static_cast<sf::Uint8>(base.r * brightness), static_cast<sf::Uint8>(base.g * brightness),
                     static_cast<sf::Uint8>(base.b * brightness));
}

int writeMap(const CellLayers& cells, const std::string& path) {
    sf::Image image;
    image.create(kWorldSize, kWorldSize);
    for (int y = 0; y < kWorldSize; ++y)
        for (int x = 0; x < kWorldSize; ++x) {
            const int i = y * kWorldSize + x;
            image.setPixel(x, y, cellColour(cells.kind[i], cells.height[i], cells.spriteIndex[i]));
        }
    try {
        Torv::writeNewImage(image, path);
    } catch (const std::exception& error) {
        std::cerr << "ostravel-worldmap: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

void writeText(const CellLayers& cells) {
    std::string line;
    for (int y = 0; y < kWorldSize; ++y) {
        line.clear();
        for (int x = 0; x < kWorldSize; ++x) {
            const int i = y * kWorldSize + x;
            if (x > 0)
                line += ' ';
            line += std::to_string(cells.kind[i]) + ':' + std::to_string(cells.height[i]) + ':' +
                    std::to_string(cells.spriteIndex[i]);
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return usage();
    const std::string first = argv[1];
    int n = 0;
    CellLayers cells;
    if (first == "--text") {
        if (!parseCount(argv[2], n))
            return usage();
        generateNth(n, cells);
        writeText(cells);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!parseCount(first, n))
        return usage();
    generateNth(n, cells);
    return writeMap(cells, argv[2]);
}
