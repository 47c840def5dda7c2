// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop of games that follows the title card: a game is set up, played frame by
// frame until it is won or lost, ended with its card and torn down, and the next one
// starts at once, until the window is closed. The entry function drives it from the
// keyboard, the game clock and the window; the replay tool from a script.
#include "game/game.h"
#include "window/input_controller.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace Torv {

// A frame host that the loop also tells where it stands.
class GameDriver : public FrameHost {
public:
    // Called before game `number` is set up, with the random sequence it will draw from.
    virtual void beforeGame(int number, Random& random) {
        (void)number;
        (void)random;
    }
    // Called once the frames of a game are over (it was won or lost, or the window was
    // closed), before its card.
    virtual void afterGame(Game& game, int number) {
        (void)game;
        (void)number;
    }
    // Called at the top of every frame of a game and of its end card, before the
    // window is tested. `number` counts the games of the run from 1.
    virtual void beginFrame(Game& game, int number) {
        (void)game;
        (void)number;
    }
};

// What a player plays with: the input controller, the game clock and the window.
class WindowDriver : public GameDriver {
public:
    WindowDriver(sf::RenderWindow& window, InputController& input) : window(window), input(input) {}

    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override { return gameClock.getElapsedTime(); }
    sf::RenderTarget& target() override { return window; }
    void display() override { window.display(); }

    sf::RenderWindow& window;
    InputController& input;
};

// Plays games back to back until the window is closed, numbering them from `first`.
void playGames(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int first = 1);

// Plays one game and its end card; the game is torn down on return.
void playOneGame(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int number);

} // namespace Torv
