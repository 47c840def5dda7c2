#pragma once
// The game window. It exists to keep the lighting shader's "resolution" uniform equal
// to the window's real size, so the light keeps its place and shape when resized.
// All drawing stays in the 320x200 default view, stretched to the window.
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>

namespace Torv {

// The game's sprites sit on whole pixels of the 320x200 scene, so multisampling adds
// nothing to the picture; on a machine that renders OpenGL in software it more than
// doubled the cost of every frame, so the window asks for none.
constexpr unsigned kWindowAntialiasing = 0;

class HookedRenderWindow : public sf::RenderWindow {
public:
    HookedRenderWindow(sf::VideoMode mode, const sf::String& title, sf::Uint32 style,
                       const sf::ContextSettings& settings);

    void setShader(sf::Shader* lighting);

    sf::Shader* shader = nullptr;

protected:
    void onResize() override;
};

} // namespace Torv
