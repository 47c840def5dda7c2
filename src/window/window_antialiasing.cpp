// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_antialiasing.h"

#include <SFML/Window/Context.hpp>
#include <SFML/Window/GlResource.hpp>

#include <algorithm>
#include <cctype>

namespace Torv {

namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

bool isSoftwareRenderer(const std::string& renderer) {
    const std::string name = lowerCase(renderer);
    for (const char* software : {"llvmpipe", "softpipe", "software", "swrast"}) {
        if (name.find(software) != std::string::npos)
            return true;
    }
    return false;
}

unsigned antialiasingFor(const std::string& renderer) {
    return isSoftwareRenderer(renderer) ? 0 : kAskedAntialiasing;
}

namespace {

// Asks through the library's shared context, which every window and texture of the
// run shares anyway, so the question costs no context of its own. Kept for the rest
// of the run, it also keeps the OpenGL driver loaded: the window opened next finds
// it ready, where a context made and dropped for the question alone would take the
// driver down with it and have the window load it all over again (on Mesa's software
// rasteriser that load is the largest part of the game's start).
class SharedContextQuery : sf::GlResource {
public:
    // Asked while an instance lives, so that the shared context outlives the question.
    static std::string renderer() {
        const TransientContextLock lock;
        // Looked up through the context, so the game needs no OpenGL library of its own.
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<GetString>(sf::Context::getFunction("glGetString"));
        if (!getString)
            return {};
        const unsigned char* name = getString(kGlRenderer);
        return name ? reinterpret_cast<const char*>(name) : std::string();
    }
};

} // namespace

std::string openGlRenderer() {
    static const SharedContextQuery keepsTheDriverLoaded;
    return SharedContextQuery::renderer();
}

unsigned windowAntialiasing() {
    return antialiasingFor(openGlRenderer());
}

bool scalesScene() {
    static const bool software = isSoftwareRenderer(openGlRenderer());
    return software;
}

} // namespace Torv
