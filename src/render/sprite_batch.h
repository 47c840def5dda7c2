#pragma once
// The game's canvas for the world: sprites arrive one at a time in the world's order
// and leave as a few vertex arrays. A sprite joins an earlier array of the same
// texture and render states when nothing drawn since then overlaps it, so every two
// sprites that share a pixel still reach the screen in the world's order and the
// picture is the one that one draw call per sprite gives (see TargetCanvas). Sprites
// wholly outside the view are dropped, which assumes a shader's vertex stage leaves
// positions where the fixed pipeline puts them (the lighting shader's does).
#include "render/sprite_canvas.h"
#include "render/texture_atlas.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

namespace Torv {

class SpriteBatch : public SpriteCanvas {
public:
    // Sprites whose texture the atlas holds are drawn from its pages; null: none is.
    explicit SpriteBatch(const TextureAtlas* atlas = nullptr) : atlas(atlas) {}

    // Starts a picture on `target`, forgetting the last one.
    void begin(sf::RenderTarget& target);
    void draw(const sf::Sprite& sprite, const sf::RenderStates& states = sf::RenderStates::Default) override;
    // Submits what is pending, in order; the picture's vertices stay readable until begin.
    void flush();

    // Every vertex of the picture so far (two triangles per sprite), from all textures.
    std::vector<sf::Vertex> pictureVertices() const;

    const TextureAtlas* atlas;
    std::int64_t drawCalls = 0; // of the picture since begin

private:
    struct Run {
        const sf::Texture* texture = nullptr;
        const sf::Shader* shader = nullptr;
        sf::BlendMode blendMode;
        sf::FloatRect bounds; // union of its sprites on screen
        std::vector<sf::Vertex> vertices;
    };

    Run& runFor(const sf::Texture* texture, const sf::RenderStates& states, const sf::FloatRect& bounds);

    sf::RenderTarget* target_ = nullptr;
    sf::FloatRect view_;
    std::vector<Run> runs_;     // kept between pictures so their storage is reused
    std::size_t runCount_ = 0;  // runs in use by this picture
    std::size_t submitted_ = 0; // runs already drawn
};

} // namespace Torv
