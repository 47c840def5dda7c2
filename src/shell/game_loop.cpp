// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_loop.h"
#include "window/game_window.h"

#include "window/end_card.h"

#include <SFML/Window/Event.hpp>

#include <memory>

namespace Torv {

namespace {

// The end card only listens for the window being closed.
void pollCardEvents(sf::RenderWindow& window) {
    sf::Event event;
    while (pollGameEvent(window, event)) {
        if (event.type == sf::Event::Closed) {
            window.close();
        }
    }
    closeIfSignalled(window);
}

} // namespace

ActionFlags WindowDriver::readInput() {
    input.update();
    return input.flags;
}

void playOneGame(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int number) {
    // The world holds 65,536 heights inline: the game lives on the heap.
    auto game = std::make_unique<Game>(services);

    for (;;) {
        driver.beginFrame(*game, number);
        if (!window.isOpen() || game->over()) {
            break;
        }
        game->frame(driver);
    }

    {
        // Only `lost` picks the card: a hero who reaches the exit and dies in the same
        // frame sees the death card. A closed window ends the card at once.
        EndCard card(services.textures, game->control.lost);
        for (;;) {
            driver.beginFrame(*game, number);
            if (!window.isOpen() || !card.due()) {
                break;
            }
            pollCardEvents(window);
            card.frame(driver.target());
            driver.display();
        }
    }
    // The card sprite went first; now the HUD, the world, the enemy manager and the
    // hero, in that order.
    game.reset();
}

void playGames(sf::RenderWindow& window, const GameServices& services, GameDriver& driver) {
    for (int number = 1; window.isOpen(); ++number) {
        playOneGame(window, services, driver, number);
    }
}

} // namespace Torv
