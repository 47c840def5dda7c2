#pragma once
// The map of one game: 256x256 cells in parallel layers, plus the few values through
// which the shell, the actors and the world's own drawing talk to each other.
// Built and generated per game; drawn once a frame with its per-frame cell logic.
#include "world/random.h"
#include "world/tile_kind.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Torv {

class TextureStore;
class SoundStore;
class Hero;
class Enemy;

constexpr int kWorldSize = 256;
constexpr int kCellCount = kWorldSize * kWorldSize;

class World {
public:
    World(TextureStore& textures, SoundStore& sounds, Random& random = runRandom());
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static bool inside(int x, int y) { return x >= 0 && x < kWorldSize && y >= 0 && y < kWorldSize; }
    static int indexOf(int x, int y) { return y * kWorldSize + x; }

    // Guarded reads: outside the grid a cell is height 0, Ground, look 1, transparent.
    int heightAt(int x, int y) const { return inside(x, y) ? height[indexOf(x, y)] : 0; }
    int kindAt(int x, int y) const { return inside(x, y) ? kind[indexOf(x, y)] : Ground; }
    int lookAt(int x, int y) const { return inside(x, y) ? spriteIndex[indexOf(x, y)] : 1; }
    std::uint32_t tintAt(int x, int y) const { return inside(x, y) ? tint[indexOf(x, y)] : 0u; }

    void setHero(std::shared_ptr<Hero> hero);
    void draw(sf::RenderTarget& target, int shiftX, int shiftY, int firstColumn, int firstRow,
              const sf::Shader* shader);
    void touch(int column, int row);
    void transmute(int kind, int spriteIndex);

    TextureStore& textures;
    std::vector<sf::Sprite> sprites;
    std::array<std::int32_t, kCellCount> height;
    std::vector<std::uint32_t> tint;
    std::vector<Enemy*> occupant;
    std::vector<std::pair<float, float>> occupantOffset;
    std::vector<std::int32_t> kind;
    std::vector<std::int32_t> spriteIndex;
    std::shared_ptr<Hero> hero;
    sf::Vector2i targetCell{0, 0};
    std::int32_t heroLevel = 16;
    sf::Vector2i prevScroll{0, 0};
    float wavePhase = 0.f;
    std::int32_t frameCount = 0;
    sf::Vector2i scroll{0, 48};
    sf::Vector2i heroCell{0, 0};
    SoundStore& sounds;
    bool won = false;

private:
    void generate(Random& random);
};

} // namespace Torv
