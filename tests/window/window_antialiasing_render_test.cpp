// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer question, asked for real: it names the renderer that the game's window
// then draws with, the window asks for the level that renderer gets, and the driver
// that the question loaded stays loaded for the window instead of going with it.
#include "window/game_window.h"
#include "window/window_antialiasing.h"

#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace Torv;

std::string rendererOfTheActiveContext() {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(sf::Context::getFunction("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

// Whether a Mesa driver (dri/NAME_dri.so) is mapped into this process.
bool mesaDriverMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("_dri.so") != std::string::npos)
            return true;
    }
    return false;
}

// First in this program: nothing else has touched OpenGL yet.
TEST(WindowAntialiasing, TheQuestionLeavesTheDriverLoadedForTheWindow) {
    const std::string renderer = openGlRenderer();
    ASSERT_FALSE(renderer.empty());
    // No window or context of the test exists: only the question can hold the driver.
    const bool heldAfterTheQuestion = mesaDriverMapped();
    {
        sf::Context context;
        if (!mesaDriverMapped())
            GTEST_SKIP() << "the OpenGL driver here is not a Mesa DRI driver: " << renderer;
    }
    EXPECT_TRUE(heldAfterTheQuestion) << "the driver was unloaded after the question, so the window loads it again";
    EXPECT_EQ(openGlRenderer(), renderer) << "asked twice";
}

TEST(WindowAntialiasing, TheWindowAsksForTheLevelOfTheRendererItDrawsWith) {
    GameWindow window(embeddedResources(), WindowUse::Tool);
    ASSERT_TRUE(window.setActive(true));
    const std::string own = rendererOfTheActiveContext();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(openGlRenderer(), own);
    EXPECT_EQ(windowAntialiasing(), antialiasingFor(own));
    EXPECT_EQ(gameContextSettings().antialiasingLevel, antialiasingFor(own));
    if (isSoftwareRenderer(own)) {
        EXPECT_EQ(window.getSettings().antialiasingLevel, 0u) << own;
    }
}

} // namespace
