// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"

namespace Torv {

namespace {

// The start area stays flat whatever spells or waves did to it, so a new game never
// starts the hero stuck in a hole or against a wall.
void flattenStartArea(World& world) {
    for (int row = 20; row <= 29; ++row) {
        for (int column = 15; column <= 24; ++column) {
            world.height[World::indexOf(column, row)] = 16;
        }
    }
}

// Gives the world its hero (which also sets the keys still missing) before the HUD
// is built, as a game always has.
std::shared_ptr<Hero> attachHero(World& world, const std::shared_ptr<Hero>& hero) {
    world.setHero(hero);
    return hero;
}

// A host whose input, time and target are given before the frame.
class FixedHost : public FrameHost {
public:
    FixedHost(ActionFlags flags, sf::Time elapsed, sf::RenderTarget& target)
        : flags_(flags), elapsed_(elapsed), target_(target) {}
    ActionFlags readInput() override { return flags_; }
    sf::Time elapsed(const sf::Clock&) override { return elapsed_; }
    sf::RenderTarget& target() override { return target_; }
    void display() override {}

private:
    ActionFlags flags_;
    sf::Time elapsed_;
    sf::RenderTarget& target_;
};

// Every texture the world's pass draws often: the look table and all demon frames.
std::vector<const sf::Texture*> worldTextures(const World& world, TextureStore& textures) {
    std::vector<const sf::Texture*> all;
    for (const sf::Sprite& sprite : world.sprites)
        all.push_back(sprite.getTexture());
    for (int frame = 0; frame < DemonKind::kCount * kDemonFrames; ++frame)
        all.push_back(&textures.getTexture(Res::kDemon0 + frame));
    return all;
}

} // namespace

Game::Game(const GameServices& services)
    : start(RunCounters::of(services.random)), hero(std::make_shared<Hero>(1.f, services.textures)),
      enemies(services.textures, services.sounds, services.random),
      world(services.textures, services.sounds, services.random),
      hud(services.textures, services.texts, attachHero(world, hero)), services(services),
      atlas(worldTextures(world, services.textures)) {}

namespace {

// Keeps the sound store quiet for one frame that its host does not want heard.
class QuietFrame {
public:
    QuietFrame(SoundStore& sounds, bool quiet) : sounds_(sounds), was_(sounds.silenced) {
        sounds.silenced = was_ || quiet;
    }
    ~QuietFrame() { sounds_.silenced = was_; }
    QuietFrame(const QuietFrame&) = delete;
    QuietFrame& operator=(const QuietFrame&) = delete;

private:
    SoundStore& sounds_;
    const bool was_;
};

} // namespace

void Game::frame(FrameHost& host) {
    const QuietFrame quiet(services.sounds, !host.heard());
    ++frames;
    control.parity = !control.parity;
    const ActionFlags flags = host.readInput();
    controlStep(flags, control, *hero, world, services.sounds);

    const sf::Time elapsed = host.elapsed(gameClock);
    hud.update();
    enemies.update(elapsed, *hero, world);

    const bool drawn = host.drawsPicture();
    if (services.shader && drawn) {
        services.shader->setUniform("lightPos", hero->lightPos);
    }
    world.wavePhase += 0.1f;
    world.frameCount += 1;
    flattenStartArea(world);

    const CameraSplit split = splitCamera(world.scroll.x, world.scroll.y);
    if (drawn) {
        sf::RenderTarget& target = host.target();
        if (services.shader) {
            // The light is shaped on the picture it is drawn into: the window, or the
            // smaller picture that is scaled to fill it.
            services.shader->setUniform("resolution", sf::Vector2f(target.getSize()));
        }
        target.clear(sf::Color(0, 0, 0, 255));
        batch.begin(target);
        world.draw(batch, split.shiftX, split.shiftY, split.firstColumn, split.firstRow, services.shader);
        batch.flush();
        enemies.drawEffects(target, world.heroLevel);
        hud.draw(target);
    } else {
        // The world's pass is also the world's rules: it runs in full, its sprites go nowhere.
        DiscardCanvas nowhere;
        world.draw(nowhere, split.shiftX, split.shiftY, split.firstColumn, split.firstRow, services.shader);
    }
    host.display();

    // The frame in which the hero dies is shown in full before the game ends.
    if (hero->health <= 0.f) {
        control.lost = true;
    }
}

void Game::frame(ActionFlags flags, sf::Time elapsed, sf::RenderTarget& target) {
    FixedHost host(flags, elapsed, target);
    frame(host);
}

} // namespace Torv
