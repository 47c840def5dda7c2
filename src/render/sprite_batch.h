// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's canvas for the world: sprites arrive one at a time in the world's order
// and leave, at flush, as a few vertex arrays. First the picture's sprites are walked
// from the last to the first (Occlusion): those that later sprites paint over wholly
// are dropped, those partly hidden are cut down to what still shows. Then a sprite
// joins an earlier array of the same texture and render states when nothing in the
// arrays begun since then touches a scene pixel it touches, so every two sprites that
// share a pixel still reach the screen in the world's order and the picture is the
// one that one draw call per sprite gives (see TargetCanvas). Sprites wholly outside
// the view are dropped. This assumes a shader's vertex stage leaves positions where
// the fixed pipeline puts them, and that its colour's alpha is the texel's alpha times
// the vertex colour's (the lighting shader does both).
#include "render/occlusion.h"
#include "render/sprite_canvas.h"
#include "render/texture_atlas.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Torv {

class SpriteBatch : public SpriteCanvas {
public:
    // Sprites whose texture the atlas holds are drawn from its pages; null: none is.
    explicit SpriteBatch(const TextureAtlas* atlas = nullptr) : atlas(atlas) {}

    // Starts a picture on `target`, forgetting the last one.
    void begin(sf::RenderTarget& target);
    void draw(const sf::Sprite& sprite, const sf::RenderStates& states = sf::RenderStates::Default) override;
    // Culls and submits what is pending, in order; the picture's vertices stay
    // readable until begin.
    void flush();

    // Every vertex of the picture so far (two triangles per drawn piece), from all textures.
    std::vector<sf::Vertex> pictureVertices() const;

    const TextureAtlas* atlas;
    std::int64_t drawCalls = 0;      // of the picture since begin
    std::int64_t textureChanges = 0; // calls whose texture differs from the call before
    std::int64_t spritesHidden = 0;  // sprites of the picture that nothing of showed
    std::int64_t spritesCut = 0;     // ... and those drawn in part
    // Whether sprites hidden by later ones are dropped (on by default).
    bool cull = true;

private:
    struct Pending {
        const sf::Texture* texture = nullptr;
        const sf::Shader* shader = nullptr;
        sf::BlendMode blendMode;
        sf::Vertex corners[4];
        Occlusion::Shape shape;
    };
    struct Run {
        const sf::Texture* texture = nullptr;
        const sf::Shader* shader = nullptr;
        sf::BlendMode blendMode;
        sf::FloatRect bounds; // union of its sprites on screen
        std::vector<sf::Vertex> vertices;
    };

    // A sprite as it is, or the rows `part` (in its texels) of a sprite drawn texel
    // for texel, each into the earliest run it may join.
    void placeWhole(const Pending& sprite);
    void placeTexels(const Pending& sprite, const sf::IntRect& part);
    Run& runAfter(const Pending& sprite, std::uint32_t latest, const sf::FloatRect& bounds);
    Run& newRun(const Pending& sprite, const sf::FloatRect& bounds);
    std::uint32_t latestRunTouching(const sf::IntRect& pixels) const;
    void markTouched(const sf::IntRect& pixels, const Run& run);
    static void append(Run& run, const sf::Vertex (&corners)[4]);

    sf::RenderTarget* target_ = nullptr;
    sf::View view_;
    sf::FloatRect viewArea_;
    std::vector<Pending> pending_;
    std::vector<sf::IntRect> pieces_; // of cut sprites, relative to their texels
    std::vector<sf::IntRect> found_;
    // Per pending sprite: whether any of it shows, and its pieces in pieces_ (none:
    // the whole sprite).
    std::vector<std::uint8_t> visibility_;
    std::vector<std::pair<std::size_t, std::size_t>> pieceRanges_;
    Occlusion occlusion_;
    // Per scene pixel of the view, 1 + the latest run that touched it this flush.
    std::vector<std::uint32_t> lastRun_;
    std::vector<Run> runs_;     // kept between pictures so their storage is reused
    std::size_t runCount_ = 0;  // runs in use by this picture
    std::size_t submitted_ = 0; // runs already drawn
    const sf::Texture* lastTexture_ = nullptr;
};

} // namespace Torv
