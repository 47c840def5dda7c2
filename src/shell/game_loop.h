// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop of games that follows the title card: a game is set up, played frame by
// frame until it is won or lost, ended with its card and torn down, and the next one
// starts at once, until the window is closed. The entry function drives it from the
// keyboard, the game clock and the window; the replay tool from a script.
#include "game/game_driver.h"
#include "render/scene_target.h"
#include "window/frame_pacer.h"
#include "window/input_controller.h"
#include "window/pause_card.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <ostream>
#include <string>

namespace Torv {

// What a player plays with: the input controller, the game clock and the window
// (drawn through its scene target), at the pacer's beat of 60 steps a second. When
// the machine falls behind, the steps that catch up run undrawn. The pause key, or
// the window losing the focus, holds the game still on the pause card: no frame runs,
// and the game clock stands still.
class WindowDriver : public GameDriver {
public:
    // Without a pacer every frame is drawn and shown as soon as it is run; without a
    // pause card the game never pauses. With `states`, the state line of the game is
    // printed there once the pause card is up.
    WindowDriver(sf::RenderWindow& window, SceneTarget& scene, InputController& input, FramePacer* pacer = nullptr,
                 PauseCard* pause = nullptr, std::ostream* states = nullptr)
        : window(window), scene(scene), input(input), pacer(pacer), pause(pause), states(states) {}

    // Pauses here when a pause was asked for in the frame before.
    void beginFrame(Game& game, int number) override;
    ActionFlags readInput() override;
    // The game clock less the time the game stood still (paused, or given up by a
    // machine that fell behind); never less than the frame before.
    sf::Time elapsed(const sf::Clock& gameClock) override;
    sf::RenderTarget& target() override { return scene.target(); }
    bool drawsPicture() const override { return stepsLeft_ <= 1 || pausing_; }
    // Every step of live play is heard, the ones run undrawn to catch up too.
    bool heard() const override { return true; }
    // Shows the last step of a beat, then waits for the next beat.
    void display() override;

    sf::RenderWindow& window;
    SceneTarget& scene;
    InputController& input;
    FramePacer* pacer;
    PauseCard* pause;
    std::ostream* states;
    // With a font, the first game shows how to pause ("P: pause and options") in the
    // bottom left corner for its first kHintSeconds of play: for the game's first start.
    const sf::Font* hintFont = nullptr;
    static constexpr float kHintSeconds = 6.f;
    // The hint as shown, with the pause key in force.
    std::string hintText() const;

private:
    void holdStill(Game& game, int number);
    void drawHint();

    int gameNumber_ = 0;
    bool firstFrame_ = false;
    bool pausing_ = false; // a pause was asked for; it begins with the next frame
    int stepsLeft_ = 1;    // the steps of this beat not yet run, this one included
    sf::Time stoodStill_;
    sf::Time lastElapsed_;
};

// Plays games back to back until the window is closed, numbering them from `first`.
void playGames(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int first = 1);

// Plays one game and its end card; the game is torn down on return.
void playOneGame(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int number);

} // namespace Torv
