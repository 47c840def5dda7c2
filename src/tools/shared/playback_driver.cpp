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
    : window(window), scene(window, scaledScene), recording(std::move(recording)), output(std::move(output)), out(out),
      follower_(this->recording) {
    picture_.create(320, 200);
}

int PlaybackDriver::firstGameRun() const {
    return follower_.startsAlone(output.firstGame) ? output.firstGame : 1;
}

void PlaybackDriver::beforeGame(int number, Random& random) {
    if (number <= follower_.games()) {
        follower_.prepareGame(number, random);
    }
}

void PlaybackDriver::beginFrame(Game& game, int number) {
    if (finished) {
        return;
    }
    game_ = &game;
    number_ = number;
    if (number > follower_.games()) {
        // The recorded run ended before this game began.
        finish();
        return;
    }
    const int played = game.frames;
    if (shown()) {
        lastState = stateLine(game, number);
        lastStateOf_ = {number, played};
        // Every N frames of a game, and where each game ends.
        const bool due = output.stateEvery > 0 && played > 0 && (game.over() || played % output.stateEvery == 0);
        if (due && lastStatePrinted_ != lastStateOf_) {
            lastStatePrinted_ = lastStateOf_;
            out << lastState << '\n';
        }
    }
    // Once a frame: the end card begins frame after frame with its game's last.
    if (checked_ != std::make_pair(number, played)) {
        checked_ = {number, played};
        follower_.check(game, number);
    }
    // Past the checks, a game ends where its recording does, or goes on into it.
    if (game.over() ? number == follower_.games() : played == follower_.lastFrame(number)) {
        finish();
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
    return follower_.frame(number_, game_->frames);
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
    if (!drawsPicture()) {
        return;
    }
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
