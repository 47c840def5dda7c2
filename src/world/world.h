// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map of one game: 256x256 cells in parallel layers, plus the few values through
// which the shell, the actors and the world's own drawing talk to each other.
// Built and generated per game; drawn once a frame with its per-frame cell logic.
#include "assets/resource_ids.h"
#include "render/sprite_canvas.h"
#include "world/cell_layers.h"
#include "world/game_tally.h"
#include "world/random.h"
#include "world/tile_kind.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace Torv {

class TextureStore;
class SoundStore;
class Hero;
class Enemy;

// The world's own values besides its cell layers and occupants: plain data, which a
// snapshot of the game copies whole.
struct WorldState {
    sf::Vector2i targetCell{0, 0};
    std::int32_t heroLevel = 16;
    sf::Vector2i prevScroll{0, 0};
    float wavePhase = 0.f;
    std::int32_t frameCount = 0;
    sf::Vector2i scroll{0, 48};
    sf::Vector2i heroCell{0, 0};
    bool won = false;

    // Every field once, in the digest's order (state_fields.h).
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.targetCell, self.heroLevel, self.prevScroll, self.wavePhase, self.frameCount, self.scroll,
                        self.heroCell, self.won);
    }
    bool operator==(const WorldState& other) const { return fields(*this) == fields(other); }
};

class World : public WorldState {
public:
    World(TextureStore& textures, SoundStore& sounds, Random& random = runRandom());
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static bool inside(int x, int y) { return x >= 0 && x < kWorldSize && y >= 0 && y < kWorldSize; }
    static int indexOf(int x, int y) { return y * kWorldSize + x; }

    // Guarded reads: outside the grid a cell is height 0, Ground, plain-ground look, transparent.
    int heightAt(int x, int y) const { return inside(x, y) ? height[indexOf(x, y)] : 0; }
    int kindAt(int x, int y) const { return inside(x, y) ? kind[indexOf(x, y)] : Ground; }
    int lookAt(int x, int y) const { return inside(x, y) ? spriteIndex[indexOf(x, y)] : 1; }
    std::uint32_t tintAt(int x, int y) const { return inside(x, y) ? tint[indexOf(x, y)] : 0u; }

    // The four cell layers: a view to write through, a copy, one cell.
    CellLayerView layers() { return {height.data(), tint.data(), kind.data(), spriteIndex.data()}; }
    CellLayers copyOfLayers() const { return CellLayers(height.data(), tint.data(), kind.data(), spriteIndex.data()); }
    LayeredCell cellAt(std::size_t i) const { return {height[i], tint[i], kind[i], spriteIndex[i]}; }

    void setHero(std::shared_ptr<Hero> hero);
    void draw(SpriteCanvas& canvas, int shiftX, int shiftY, int firstColumn, int firstRow, const sf::Shader* shader);
    // The same pass with one draw call per sprite.
    void draw(sf::RenderTarget& target, int shiftX, int shiftY, int firstColumn, int firstRow,
              const sf::Shader* shader);
    void touch(int column, int row);
    void transmute(int newKind, int newLook);

    // The per-frame cell logic that draw runs in this order on its way over the cells.
    // Public so that each can be exercised on a constructed world.
    // Rolls water and flips fire and water frames; returns the cell's height after it.
    int animateCell(int x, int y);
    // Lets the element of cell (x, y) hurt the demon registered there; a demon that
    // dies in it spends the element, leaving plain ground.
    void hurtOccupant(int x, int y);
    // Applies the cells under the hero, or takes his step back when it climbs more than
    // 14; then draws him. A cell with column -1 was not recorded this frame.
    void stepHero(SpriteCanvas& canvas, sf::Vector2i upperCell, sf::Vector2i rightCell);
    // Whether a spell may be aimed at the recorded target cell.
    bool targetIsValid() const;
    void drawTargetMarker(SpriteCanvas& canvas, int targetSX, int targetTop);

    TextureStore& textures;
    std::vector<sf::Sprite> sprites;
    std::array<std::int32_t, kCellCount> height;
    std::vector<std::uint32_t> tint;
    std::vector<Enemy*> occupant;
    std::vector<std::pair<float, float>> occupantOffset;
    std::vector<std::int32_t> kind;
    std::vector<std::int32_t> spriteIndex;
    std::shared_ptr<Hero> hero;
    SoundStore& sounds;
    // Beside the world's state, not in it: see GameTally.
    GameTally tally;

private:
    void generate(Random& random);
    void drawCell(SpriteCanvas& canvas, const sf::RenderStates& states, int x, int y, int h, int sx, int groundY,
                  bool fade);
    void drawDemonBehind(SpriteCanvas& canvas, const sf::RenderStates& states, int x, int y, int sx, int groundY);
};

} // namespace Torv
