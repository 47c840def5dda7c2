// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game, from a fresh hero and world to won or lost, run one frame at a time.
// The loop of games feeds it from the keyboard, the game clock and the window; the
// replay tool and the tests feed it a script, a clock that advances 1/60 s a frame
// and a render target of their own. There is one frame routine for all of them.
#include "actors/enemy_mgr.h"
#include "actors/hero.h"
#include "game/action_flags.h"
#include "game/control_step.h"
#include "game/run_counters.h"
#include "hud/hud.h"
#include "render/sprite_batch.h"
#include "render/texture_atlas.h"
#include "world/random.h"
#include "world/world.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

#include <memory>

namespace Torv {

class TextureStore;
class SoundStore;
class TextStore;

// What one frame takes from outside, asked for at the moment the frame needs it.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // The actions held this frame; the window's host also empties the event queue here.
    virtual ActionFlags readInput() = 0;
    // The game time; `gameClock` was started when the game was set up.
    virtual sf::Time elapsed(const sf::Clock& gameClock) = 0;
    virtual sf::RenderTarget& target() = 0;
    // Shows the finished picture.
    virtual void display() = 0;
    // Whether the frame is to be drawn. A frame run only to reach a later one (a
    // viewer going back or forward) runs every rule but draws nothing: target() is not
    // asked for, and display() is still called.
    virtual bool drawsPicture() const { return true; }
    // Whether the frame's sounds are to be played. A frame nobody sees is not heard, and
    // a viewer playing fast keeps its frames quiet: their sounds would pile up into noise.
    virtual bool heard() const { return drawsPicture(); }
};

// The run-wide things a game is built from.
struct GameServices {
    TextureStore& textures;
    SoundStore& sounds;
    TextStore& texts;
    // The lighting shader; null draws the world unlit (a test without shaders).
    sf::Shader* shader = nullptr;
    Random& random = runRandom();
};

class Game {
public:
    explicit Game(const GameServices& services);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Whether the game has ended: tested at the top of every frame, before any input.
    bool over() const { return world.won || control.lost; }

    // One frame, everything after the end test, in the game's fixed order.
    void frame(FrameHost& host);
    // The same frame with its input, time and target given up front (tests and tools).
    // The caller shows the picture: nothing is displayed.
    void frame(ActionFlags flags, sf::Time elapsed, sf::RenderTarget& target);

    // Where the run stood before anything of this game was built: a recording writes
    // it down so that the game can be started again without the ones before it.
    const RunCounters start;

    // Members in the order a game builds them; they are torn down in reverse.
    sf::Clock gameClock;
    std::shared_ptr<Hero> hero;
    EnemyMgr enemies;
    World world;
    Hud hud;
    ControlState control;

    GameServices services;
    int frames = 0; // frames run so far

    // The world's tiles and the demons' frames packed into a few textures, and the
    // canvas that draws the world from them in a few calls a frame.
    TextureAtlas atlas;
    SpriteBatch batch{&atlas};
};

} // namespace Torv
