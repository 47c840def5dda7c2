// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy.h"
#include "actors/hero.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace Torv {

namespace {

constexpr int kWindowRows = 51;
constexpr int kWindowCells = 23;
// Blocks whose top edge is this far down or further cannot reach the 200-pixel view.
constexpr int kCutOff = 208;
constexpr int kStepLimit = 14;
// Fire and water show their next frame every this many drawn frames.
constexpr int kAnimationPeriod = 4;

// What one drawn frame in an element takes from the health of a demon standing in it,
// by the demon's kind (octopus, burning head, winged). Elements not listed hurt no demon.
struct ElementHarm {
    TileKind element;
    float byKind[DemonKind::kCount];
};
constexpr ElementHarm kHarm[] = {
    {Fire, {0.1f, 0.f, 0.f}},
    {Water, {0.f, 0.1f, 0.01f}},
};

float harmTo(int element, int demonKind) {
    if (demonKind < 0 || demonKind >= DemonKind::kCount)
        return 0.f;
    for (const ElementHarm& row : kHarm) {
        if (row.element == element)
            return row.byKind[demonKind];
    }
    return 0.f;
}

// Where the hero and the cells around him fall in the window of cells. The hero is
// always drawn at the same screen place, so these are fixed counters, moved one row
// down once the view has scrolled into the next row.
struct HeroPlaces {
    int heroRow;
    int targetCell;
    int targetRow;
    bool rightTaken; // the hero's sprite overlaps the cell to his right
    bool upperTaken; // ... and the cell above him
};

HeroPlaces placeHero(const Hero* hero, int shiftX, int shiftY) {
    const int fx = hero ? static_cast<int>(hero->facing.x) : 0;
    const int fy = hero ? static_cast<int>(hero->facing.y) : 0;
    HeroPlaces places;
    places.heroRow = shiftY > 0 ? 16 : 15;
    places.targetCell = 10 + fx - (fy > 0 ? 1 : 0);
    places.targetRow = 15 + fy + (shiftY > 0 ? 1 : 0);
    places.rightTaken = shiftX + shiftY > 5;
    places.upperTaken = shiftY >= 1 && shiftY <= 3;
    return places;
}

bool isItem(int kind) {
    return kind == Potion || kind == Key;
}

} // namespace

void World::draw(sf::RenderTarget& target, int shiftX, int shiftY, int firstColumn, int firstRow,
                 const sf::Shader* shader) {
    TargetCanvas canvas(target);
    draw(canvas, shiftX, shiftY, firstColumn, firstRow, shader);
}

void World::draw(SpriteCanvas& canvas, int shiftX, int shiftY, int firstColumn, int firstRow,
                 const sf::Shader* shader) {
    sf::RenderStates states = sf::RenderStates::Default;
    states.shader = shader;

    const HeroPlaces places = placeHero(hero.get(), shiftX, shiftY);
    sf::Vector2i upperCell{-1, -1};
    sf::Vector2i rightCell{-1, -1};
    int targetSX = 0;
    int targetTop = 0;

    for (int r = 0; r < kWindowRows; ++r) {
        const int y = firstRow + r;
        const int rowBase = -8 + 8 * r;
        const int parityShift = rowBase & 8;
        const int groundY = rowBase - shiftY;
        for (int j = 0; j < kWindowCells; ++j) {
            // The grid is slanted: the first column moves one right after every even row.
            const int x = firstColumn + (r + 1) / 2 + j;
            const int sx = -16 + 16 * j - parityShift - shiftX;

            const int h = animateCell(x, y);
            const int topY = groundY - h;
            // Tall cells just in front of the hero are see-through so he stays visible.
            const bool fade = !isItem(kindAt(x, y)) && r > 15 && j >= 9 && j <= 12 && topY < 100 - heroLevel && h > 0;
            drawCell(canvas, states, x, y, h, sx, groundY, fade);
            drawDemonBehind(canvas, states, x, y, sx, groundY);

            if (j == places.targetCell && r == places.targetRow) {
                targetCell = {x, y};
                targetSX = sx;
                targetTop = topY;
            }
            if (j == 10 && r == places.heroRow)
                heroCell = {x, y};
            if (places.rightTaken && j == 11 && r == places.heroRow)
                rightCell = {x, y};
            if (places.upperTaken && j == 10 && r == places.heroRow - 1)
                upperCell = {x, y};

            // Every cell drawn after this covers the hero.
            if (r == 16 && j == 12)
                stepHero(canvas, upperCell, rightCell);
        }
    }
    drawTargetMarker(canvas, targetSX, targetTop);
}

int World::animateCell(int x, int y) {
    if (!inside(x, y))
        return 0;
    const int i = indexOf(x, y);
    const bool newFrame = frameCount % kAnimationPeriod == 0;
    if (kind[i] == Water) {
        const float wave =
            8.f * std::cos(std::cos(static_cast<float>(x)) + wavePhase + std::sin(static_cast<float>(y))) + 8.f;
        height[i] = static_cast<int>(wave);
        if (newFrame)
            spriteIndex[i] = Look::kWater + ((frameCount / kAnimationPeriod) & (kElementFrames - 1));
    } else if (kind[i] == Fire) {
        if (newFrame)
            spriteIndex[i] = Look::kFire + ((frameCount / kAnimationPeriod) & (kElementFrames - 1));
    }
    return height[i];
}

void World::drawCell(SpriteCanvas& canvas, const sf::RenderStates& states, int x, int y, int h, int sx, int groundY,
                     bool fade) {
    const int look = lookAt(x, y);
    // A look outside the table has no sprite to draw.
    if (look < 0 || look >= static_cast<int>(sprites.size()))
        return;
    const bool item = isItem(kindAt(x, y));
    const int topY = groundY - h;

    sf::Color colour(tintAt(x, y));
    if (fade)
        colour.a = static_cast<sf::Uint8>(colour.a >> 2);
    sf::Sprite& sprite = sprites[look];
    sprite.setColor(colour);

    // Potions and keys have no column: they stand on a single plain block.
    if (!item) {
        const int blocks = h / 16 + 1;
        for (int i = 0; i < blocks; ++i) {
            const int blockY = groundY - 16 * i;
            if (blockY >= kCutOff)
                continue;
            sprite.setPosition(static_cast<float>(sx), static_cast<float>(blockY));
            canvas.draw(sprite, states);
        }
    }
    if ((h & 15) != 0 && topY < kCutOff) {
        if (item) {
            sf::Sprite& pedestal = sprites[Look::kGround];
            pedestal.setColor(sf::Color::White);
            pedestal.setPosition(static_cast<float>(sx), static_cast<float>(topY + 16));
            canvas.draw(pedestal, states);
        }
        sprite.setPosition(static_cast<float>(sx), static_cast<float>(topY));
        canvas.draw(sprite, states);
    }
}

void World::drawDemonBehind(SpriteCanvas& canvas, const sf::RenderStates& states, int x, int y, int sx, int groundY) {
    // A demon is drawn with the cell after its own, so that every later cell covers it.
    const int bx = x - 1;
    const int by = y - 1;
    if (!inside(bx, by))
        return;
    Enemy* demon = occupant[indexOf(bx, by)];
    if (!demon)
        return;
    const auto [ox, oy] = occupantOffset[indexOf(bx, by)];
    demon->frame = static_cast<float>(static_cast<double>(demon->frame) + 0.1);
    if (static_cast<int>(demon->frame) >= kDemonFrames)
        demon->frame = 0.f;
    sf::Sprite& sprite = demon->frames[std::clamp(static_cast<int>(demon->frame), 0, kDemonFrames - 1)];
    sprite.setPosition(static_cast<float>(sx - 16) + ox - oy,
                       static_cast<float>(groundY - 24) + oy - static_cast<float>(height[indexOf(bx, by)]));
    canvas.draw(sprite, states);
    hurtOccupant(bx, by);
}

void World::hurtOccupant(int x, int y) {
    if (!inside(x, y))
        return;
    const int i = indexOf(x, y);
    Enemy* demon = occupant[i];
    if (!demon)
        return;
    const float harm = harmTo(kind[i], demon->kind);
    if (harm == 0.f)
        return;
    const bool alive = demon->health > 0.f;
    demon->health -= harm;
    // The element is spent on the demon it kills; the manager removes the demon.
    if (demon->health <= 0.f) {
        if (alive)
            ++tally.demonsDestroyed;
        kind[i] = Ground;
        spriteIndex[i] = Look::kGround;
    }
}

void World::stepHero(SpriteCanvas& canvas, sf::Vector2i upperCell, sf::Vector2i rightCell) {
    const bool upper = upperCell.x >= 0;
    const bool right = rightCell.x >= 0;
    const int heroKind = kindAt(heroCell.x, heroCell.y);
    int level = heightAt(heroCell.x, heroCell.y);
    if (upper) {
        level = std::max(level, heightAt(upperCell.x, upperCell.y));
        touch(upperCell.x, upperCell.y);
    }
    if (right) {
        level = std::max(level, heightAt(rightCell.x, rightCell.y));
        touch(rightCell.x, rightCell.y);
    }
    const bool climbable = heroKind == Potion || heroKind == Key || heroKind == Exit;
    if (level - heroLevel > kStepLimit && !climbable) {
        // Too high to climb: the camera step the shell made this frame is taken back.
        scroll = prevScroll;
    } else {
        touch(heroCell.x, heroCell.y);
        if (upper)
            touch(upperCell.x, upperCell.y);
        if (right)
            touch(rightCell.x, rightCell.y);
        heroLevel = level;
    }
    if (hero)
        hero->draw(canvas, heroLevel);
}

bool World::targetIsValid() const {
    const int th = heightAt(targetCell.x, targetCell.y);
    const int tk = kindAt(targetCell.x, targetCell.y);
    const int tl = lookAt(targetCell.x, targetCell.y);
    return std::abs(heroLevel - th) < kStepLimit && !isItem(tk) && tl != Look::kHealing;
}

void World::drawTargetMarker(SpriteCanvas& canvas, int targetSX, int targetTop) {
    if (!hero)
        return;
    const int alpha = static_cast<int>(191.f + 64.f * std::sin(hero->markerPhase));
    sf::Sprite& marker = targetIsValid() ? hero->validMarker : hero->invalidMarker;
    marker.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(alpha)));
    marker.setPosition(static_cast<float>(targetSX), static_cast<float>(targetTop));
    canvas.draw(marker);
    hero->markerPhase = static_cast<float>(static_cast<double>(hero->markerPhase) + 0.3);
}

} // namespace Torv
