/*
 * Opens the window at the scene's 320x200 and, for play, only then enlarges it to 640x400, so the
 * default view keeps the scene's size and is stretched. The use given at construction decides
 * size, place and pacing, and whether light() sets the resolution itself. light() is a separate
 * step after construction, as it needs the shader and its texts.
 */
#include "app/game_window.h"

#include "app/lighting_shader.h"
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "assets/text_store.h"

#include <SFML/Window/VideoMode.hpp>

#include <algorithm>

namespace Torv {

namespace {

constexpr unsigned kViewWidth = 320;
constexpr unsigned kViewHeight = 200;
constexpr unsigned kWindowWidth = 640;
constexpr unsigned kWindowHeight = 400;
constexpr sf::Uint32 kWindowStyle = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;
const char* const kTitle = "Ostravel";

// Half the desktop less the whole window, as the game always did; clamped so a small
// desktop never starts the window off-screen.
sf::Vector2i startPosition() {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // Cast before subtracting: unsigned values would wrap instead of going negative, and the clamp
    // would miss them. A 1920x1080 desktop gives (320, 140); at 1024x768, -128 and -16 both become
    // 0.
    const int x = static_cast<int>(desktop.width / 2) - static_cast<int>(kWindowWidth);
    const int y = static_cast<int>(desktop.height / 2) - static_cast<int>(kWindowHeight);
    return {std::max(0, x), std::max(0, y)};
}

} // namespace

sf::ContextSettings gameContextSettings() {
    return sf::ContextSettings(0, 0, kWindowAntialiasing, 1, 1);
}

GameWindow::GameWindow(const ResourceTable& resources, WindowUse use)
    : HookedRenderWindow(sf::VideoMode(kViewWidth, kViewHeight, 32), kTitle, kWindowStyle, gameContextSettings()),
      use(use) {
    const ResourceBytes bytes = peekResource(resources, Res::kAppIcon);
    // An icon that is absent or fails to decode leaves the image empty, and applyIcon() then sets
    // nothing.
    if (bytes.data && !icon_.loadFromMemory(bytes.data, bytes.size)) {
        icon_ = sf::Image();
    }
    if (use == WindowUse::Play) {
        setSize(sf::Vector2u(kWindowWidth, kWindowHeight));
        setPosition(startPosition());
    }
    applyIcon();
    applyPacing();
}

void GameWindow::light(LightingShader& lighting, TextStore& texts) {
    const std::string vertexSource = texts.loadText(Res::kVertexShader);
    const std::string fragmentSource = texts.loadText(Res::kFragmentShader);
    lighting.load(vertexSource, fragmentSource);
    if (use == WindowUse::Tool) {
        // A tool's window is never resized, so no resize tells the light its size.
        lighting.setUniform("resolution", sf::Vector2f(getSize()));
    }
    // Only the address is handed over, so the shader must outlive the window's use of it.
    setShader(&lighting);
}

void GameWindow::applyIcon() {
    if (icon_.getSize().x > 0) {
        setIcon(icon_.getSize().x, icon_.getSize().y, icon_.getPixelsPtr());
    }
}

void GameWindow::applyPacing() {
    if (use == WindowUse::Play) {
        setVerticalSyncEnabled(true);
        setFramerateLimit(60);
    }
}

} // namespace Torv
