// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_loop.h"
#include "window/game_window.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "game/state_line.h"
#include "window/card_pen.h"
#include "window/end_card.h"
#include "window/key_names.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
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

void WindowDriver::beginFrame(Game& game, int number) {
    if (number != gameNumber_) {
        // A new game's clock starts now; the time its set-up took is owed to no one.
        gameNumber_ = number;
        firstFrame_ = true;
        stoodStill_ = sf::Time::Zero;
        lastElapsed_ = sf::Time::Zero;
        stepsLeft_ = 1;
        if (pacer) {
            pacer->restart();
        }
    }
    if (pausing_ && !game.over() && window.isOpen()) {
        holdStill(game, number);
    }
    // A pause asked for as the game ended goes with it: the cards never pause.
    pausing_ = false;
}

void WindowDriver::holdStill(Game& game, int number) {
    const sf::Clock held;
    // The state is told once the card is up, so whoever reads it sees the game paused.
    pause->run(window, scene, [&] {
        if (states) {
            *states << stateLine(game, number) << '\n';
            states->flush();
        }
    });
    stoodStill_ += held.getElapsedTime();
    stepsLeft_ = 1;
    pacer->restart();
}

ActionFlags WindowDriver::readInput() {
    input.update();
    if (pause && pacer && window.isOpen()) {
        const bool pauseOnFocusLoss = pause->keeper.preferences().pauseOnFocusLoss;
        // A game that begins while the player is in another window waits for them.
        const bool away = input.focusLost || (firstFrame_ && !window.hasFocus());
        pausing_ = pausing_ || input.pauseAsked || (pauseOnFocusLoss && away);
    }
    firstFrame_ = false;
    return input.flags;
}

sf::Time WindowDriver::elapsed(const sf::Clock& gameClock) {
    lastElapsed_ = std::max(lastElapsed_, gameClock.getElapsedTime() - stoodStill_);
    return lastElapsed_;
}

std::string WindowDriver::hintText() const {
    return keyName(input.keys[static_cast<std::size_t>(BoundAction::Pause)]) + ": pause and options";
}

void WindowDriver::drawHint() {
    constexpr unsigned kSize = 8;
    const CardPen pen(scene.target(), *hintFont);
    const std::string text = hintText();
    const float width = pen.width(text, kSize);
    pen.panel({2.f, 184.f, width + 8.f, 14.f});
    pen.text(text, kSize, {6.f, 186.f}, sf::Color(255, 220, 90));
}

void WindowDriver::display() {
    const bool drawn = drawsPicture();
    if (drawn) {
        // The picture the pause card dims is the game's last, taken before it is shown.
        if (pausing_) {
            pause->keepPicture(scene);
        }
        if (hintFont && gameNumber_ == 1 && lastElapsed_ < sf::seconds(kHintSeconds)) {
            drawHint();
        }
        scene.display();
    }
    if (!pacer) {
        return;
    }
    if (!drawn) {
        --stepsLeft_;
    } else if (pausing_) {
        stepsLeft_ = 1;
    } else {
        const sf::Time droppedBefore = pacer->dropped();
        stepsLeft_ = pacer->stepsForNextPicture();
        // A display faster than the beat, held by vertical sync: the same step again.
        while (stepsLeft_ == 0 && window.isOpen()) {
            scene.showAgain();
            stepsLeft_ = pacer->stepsForNextPicture();
        }
        stoodStill_ += pacer->dropped() - droppedBefore;
    }
}

void playOneGame(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int number) {
    driver.beforeGame(number, services.random);
    // The world holds 65,536 heights inline: the game lives on the heap.
    auto game = std::make_unique<Game>(services);

    for (;;) {
        driver.beginFrame(*game, number);
        if (!window.isOpen() || game->over()) {
            break;
        }
        game->frame(driver);
    }
    driver.afterGame(*game, number);

    {
        // Only `lost` picks the card: a hero who reaches the exit and dies in the same
        // frame sees the death card. A closed window ends the card at once.
        EndCard card(services.textures, game->control.lost, &services.texts.getFont(Res::kFont), driver.endNote());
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

void playGames(sf::RenderWindow& window, const GameServices& services, GameDriver& driver, int first) {
    for (int number = first; window.isOpen(); ++number) {
        playOneGame(window, services, driver, number);
    }
}

} // namespace Torv
