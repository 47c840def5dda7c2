// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_paths.h"
#include "world/tile_kind.h"
#include "world/world_generation.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace {

using namespace Torv;

struct ToolRun {
    int status;
    std::string out;
};

ToolRun runTool(const std::string& arguments) {
    const std::string command = Torv::Test::binDir() + "/ostravel-worldmap " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

CellLayers worldOfTheRun(int n) {
    Random random;
    CellLayers cells;
    for (int i = 0; i < n; ++i)
        generateWorld(cells.view(), random);
    return cells;
}

TEST(WorldMapTool, TextOfWorldNIsTheNthWorldOfTheRunRowByRow) {
    const ToolRun run = runTool("--text 2");
    ASSERT_EQ(run.status, 0);
    const CellLayers expected = worldOfTheRun(2);
    std::istringstream lines(run.out);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(row, kWorldSize);
        std::string want;
        for (int x = 0; x < kWorldSize; ++x) {
            const int i = row * kWorldSize + x;
            want += (x ? " " : "") + std::to_string(expected.kind[i]) + ":" + std::to_string(expected.height[i]) + ":" +
                    std::to_string(expected.spriteIndex[i]);
        }
        ASSERT_EQ(line, want) << "row " << row;
        ++row;
    }
    EXPECT_EQ(row, kWorldSize);
    // World 2 follows on from world 1 in the run's sequence, so the two differ.
    EXPECT_NE(runTool("--text 1").out, run.out);
}

TEST(WorldMapTool, MapHasOnePixelPerCellColouredByWhatTheCellIs) {
    const std::string path = Torv::Test::outputDir() + "/worldmap_1.png";
    // The tool never writes over a file, so the map of an earlier run goes first.
    std::filesystem::remove(path);
    ASSERT_EQ(runTool("1 " + path).status, 0);
    sf::Image map;
    ASSERT_TRUE(map.loadFromFile(path));
    ASSERT_EQ(map.getSize(), sf::Vector2u(kWorldSize, kWorldSize));
    const CellLayers world = worldOfTheRun(1);
    // Same kind, look and height give the same colour; a different look or a different
    // height of the same look gives another.
    std::map<std::tuple<int, int, int>, sf::Color> colourOf;
    for (int i = 0; i < kCellCount; ++i) {
        const sf::Color c = map.getPixel(i % kWorldSize, i / kWorldSize);
        const auto key = std::make_tuple(world.kind[i], world.height[i], world.spriteIndex[i]);
        const auto found = colourOf.emplace(key, c);
        ASSERT_EQ(found.first->second, c) << "cell " << i;
    }
    const sf::Color canal = map.getPixel(127, 60);
    const sf::Color wall = map.getPixel(0, 60);
    const sf::Color bank = map.getPixel(125, 60);
    EXPECT_GT(canal.b, canal.r);
    EXPECT_NE(canal, wall);
    // Wall and bank are both stone: the taller wall is the brighter.
    EXPECT_GT(wall.r + wall.g + wall.b, bank.r + bank.g + bank.b);
    for (const auto& [key, colour] : colourOf) {
        if (std::get<0>(key) == Exit) {
            EXPECT_NE(colour, canal);
        }
    }
}

TEST(WorldMapTool, RefusesMissingOrBadArgumentsAndWorldsNoRunReaches) {
    // 2147483647 and the like would generate worlds for hours; the refusal is at once.
    for (const std::string arguments :
         {"", "--text", "--text 0", "--text x", "0 out.png", "1", "--text -1", "--text 2160001", "--text 2147483647",
          "--text 99999999999999999999", "2147483647 out.png", "--text 1x"})
        EXPECT_EQ(runTool(arguments).status, 2) << "'" << arguments << "'";
    EXPECT_EQ(runTool("--text 0003").out, runTool("--text 3").out);
}

} // namespace
