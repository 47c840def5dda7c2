#pragma once
// The game's window, set up in one place for the game and for the tools that draw as
// it does: title, size, place, icon, class, context settings, the 320x200 view and
// the lighting hook. The entry function and the replay tool open it the same way.
#include "app/hooked_render_window.h"
#include "assets/resource_table.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/ContextSettings.hpp>

namespace Torv {

class LightingShader;
class TextStore;

// A player's window is shown at 640x400 in the middle of the desktop and paced at 60
// frames a second; a tool's window stays at the 320x200 of the scene (so a
// screenshot is the frame itself) and runs as fast as it can.
enum class WindowUse { Play, Tool };

// The OpenGL context every game window asks for.
sf::ContextSettings gameContextSettings();

class GameWindow : public HookedRenderWindow {
public:
    GameWindow(const ResourceTable& resources, WindowUse use);

    // Builds the lighting shader from its two texts and hooks it to the window, so
    // the window keeps its "resolution" equal to the window's size.
    void light(LightingShader& lighting, TextStore& texts);

    const WindowUse use;

private:
    // The window shows the game's own icon in the task bar when the icon is embedded.
    void applyIcon();
    void applyPacing();

    sf::Image icon_;
};

} // namespace Torv
