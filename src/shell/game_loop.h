// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop of games that follows the title card: a game is set up, played frame by
// frame until it is won or lost, ended with its card and torn down, and the next one
// starts at once, until the window is closed. The entry function drives it from the
// keyboard, the game clock and the window; the replay tool from a script.
#include "game/game_driver.h"
#include "render/scene_target.h"
#include "window/input_controller.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace Torv {

// What a player plays with: the input controller, the game clock and the window,
// drawn through its scene target.
class WindowDriver : public GameDriver {
public:
    WindowDriver(sf::RenderWindow& window, SceneTarget& scene, InputController& input)
        : window(window), scene(scene), input(input) {}

    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override { return gameClock.getElapsedTime(); }
    sf::RenderTarget& target() override { return scene.target(); }
    void display() override { scene.display(); }

    sf::RenderWindow& window;
    SceneTarget& scene;
    InputController& input;
};

// Plays games back to back until the window is closed.
void playGames(sf::RenderWindow& window, const GameServices& services, GameDriver& driver);

// Plays one game and its end card; the game is torn down on return.
void playOneGame(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int number);

} // namespace Torv
