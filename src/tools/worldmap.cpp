// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel-worldmap: shows designers (and checks) the worlds a run generates. Worlds are
// generated one after another from the start of the run's sequence, as in a run where
// no demon draws between games, and world N is written as a map or as text.
//   ostravel-worldmap N map.png   one pixel per cell: colour by kind and look, brightness by height
//   ostravel-worldmap --text N    256 lines of "kind:height:look" cells, row 0 first
#include "platform/library_messages.h"
#include "platform/quoted_text.h"
#include "recording/recording.h"
#include "tools/shared/new_image_file.h"
#include "world/random.h"
#include "world/tile_kind.h"
#include "world/world_generation.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {

using namespace Torv;

const char kUsage[] = "usage: ostravel-worldmap N map.png\n"
                      "       ostravel-worldmap --text N\n"
                      "N counts the worlds of a run from 1.\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

// A run's games each take a frame at least, and a run holds kMaxRecordedFrames frames:
// no run reaches a world beyond that, and generating that many takes minutes already.
constexpr long long kMostWorlds = static_cast<long long>(kMaxRecordedFrames);

// The world number of `text`, or 0 after saying on standard error why it is none.
int worldNumber(const std::string& text) {
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t first = text.find_first_not_of('0');
    if (!digits || first == std::string::npos) {
        std::cerr << "ostravel-worldmap: N is a world number from 1, not \"" << quotedText(text) << "\"\n";
        return 0;
    }
    const std::string value = text.substr(first);
    if (value.size() > 9 || std::stoll(value) > kMostWorlds) {
        std::cerr << "ostravel-worldmap: no run reaches world " << quotedText(value) << ": a run holds at most "
                  << kMostWorlds << " games\n";
        return 0;
    }
    return std::stoi(value);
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
    // A file size limit fails a write, which is said, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Torv::quoteLibraryMessages();
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return std::cout.flush() ? 0 : 1;
    }
    if (argc != 3) {
        std::cerr << "ostravel-worldmap: expected two arguments\n";
        return usage();
    }
    const std::string first = argv[1];
    CellLayers cells;
    if (first == "--text") {
        const int n = worldNumber(argv[2]);
        if (n == 0)
            return usage();
        generateNth(n, cells);
        writeText(cells);
        if (std::fflush(stdout) != 0) {
            const int error = errno;
            std::cerr << "ostravel-worldmap: cannot write the text: " << std::strerror(error) << '\n';
            return 1;
        }
        return 0;
    }
    const int n = worldNumber(first);
    if (n == 0)
        return usage();
    generateNth(n, cells);
    return writeMap(cells, argv[2]);
}
