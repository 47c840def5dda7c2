/*
 * Picks how many antialiasing samples to ask for from the name of the OpenGL renderer: 0 on a
 * software rasteriser, kAskedAntialiasing otherwise. The name is read through a context made just
 * for the question, and an empty name, which is what a failed query gives, counts as hardware.
 */
#include "app/window_antialiasing.h"

#include <SFML/Window/Context.hpp>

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
    // Drivers add versions and other details around the name, so a substring decides: "llvmpipe
    // (LLVM, 256 bits)" matches.
    for (const char* software : {"llvmpipe", "softpipe", "software", "swrast"}) {
        if (name.find(software) != std::string::npos)
            return true;
    }
    return false;
}

unsigned antialiasingFor(const std::string& renderer) {
    return isSoftwareRenderer(renderer) ? 0 : kAskedAntialiasing;
}

std::string openGlRenderer() {
    sf::Context context;
    if (!context.setActive(true))
        return {};
    // Looked up through the context, so the game needs no OpenGL library of its own.
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(sf::Context::getFunction("glGetString"));
    if (!getString)
        return {};
    // glGetString needs a current context, hence setActive above.
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

unsigned windowAntialiasing() {
    return antialiasingFor(openGlRenderer());
}

} // namespace Torv
