// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shared/playback_driver.h"

#include "game/state_line.h"
#include "tools/shared/new_image_file.h"
#include "window/game_window.h"

#include <SFML/Window/Event.hpp>

#include <cstdio>
#include <filesystem>

namespace Torv {

PlaybackDriver::PlaybackDriver(sf::RenderWindow& window, Recording recording, PlaybackOutput output, std::ostream& out,
                               bool scaledScene)
    : window(window), scene(window, scaledScene), recording(std::move(recording)), output(std::move(output)), out(out) {
    picture_.create(320, 200);
}

void PlaybackDriver::beginFrame(Game& game, int number) {
    if (finished) {
        return;
    }
    game_ = &game;
    number_ = number;
    const std::size_t games = recording.games.size();
    if (static_cast<std::size_t>(number) > games) {
        // The recorded run ended before this game began.
        finish();
        return;
    }
    lastState = stateLine(game, number);
    lastStateOf_ = {number, game.frames};
    const std::size_t played = static_cast<std::size_t>(game.frames);
    const std::size_t recorded = recording.games[number - 1].size();

    // Every N frames of a game, and where each game ends.
    const bool due = output.stateEvery > 0 && played > 0 &&
                     (game.over() || played % static_cast<std::size_t>(output.stateEvery) == 0);
    if (due && lastStatePrinted_ != std::make_pair(number, game.frames)) {
        lastStatePrinted_ = {number, game.frames};
        out << lastState << '\n';
    }

    const std::string where = "game " + std::to_string(number) + " ";
    if (!game.over()) {
        if (played < recorded) {
            return;
        }
        if (static_cast<std::size_t>(number) < games) {
            throw ReplayMismatch(where + "goes on past frame " + std::to_string(played) +
                                 ", where the recording ends it");
        }
        finish();
    } else {
        if (played < recorded) {
            throw ReplayMismatch(where + "ended at frame " + std::to_string(played) +
                                 ", but the recording goes on to " + std::to_string(recorded));
        }
        if (static_cast<std::size_t>(number) == games) {
            finish();
        }
    }
}

void PlaybackDriver::finish() {
    finished = true;
    // The last line is always the final state, printed once.
    if (!lastState.empty() && lastStatePrinted_ != lastStateOf_) {
        out << lastState << '\n';
    }
    out.flush();
    window.close();
}

const RecordedFrame& PlaybackDriver::current() const {
    return recording.games[static_cast<std::size_t>(number_ - 1)][static_cast<std::size_t>(game_->frames - 1)];
}

ActionFlags PlaybackDriver::readInput() {
    // The window is still the viewer's to close; the keyboard plays no part.
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            window.close();
        }
    }
    closeIfSignalled(window);
    inGameFrame_ = true;
    return current().flags;
}

sf::Time PlaybackDriver::elapsed(const sf::Clock&) {
    return current().elapsed;
}

void PlaybackDriver::display() {
    // Only the frames of a game are shot, not those of the end cards.
    const bool gameFrame = inGameFrame_;
    inGameFrame_ = false;
    scene.present();
    if (window.isOpen() && gameFrame && output.shotEvery > 0 && game_->frames % output.shotEvery == 0) {
        picture_.update(window);
        char name[48];
        std::snprintf(name, sizeof name, "game%d-frame%06d.png", number_, game_->frames);
        const std::string path = (std::filesystem::path(output.outDir) / name).string();
        shotsWritten.push_back(writeNewImage(picture_.copyToImage(), path));
    }
    if (window.isOpen()) {
        window.display();
    }
}

} // namespace Torv
