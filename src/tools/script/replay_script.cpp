// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/replay_script.h"

#include "game/state_line.h"

#include "tools/shared/new_image_file.h"
#include "window/game_window.h"

#include <SFML/Window/Event.hpp>

#include <cstdio>
#include <filesystem>

namespace Torv {

namespace {

// Drives the loop of games from a list of script commands. For a frame, beginFrame runs the
// commands that take no frames until it meets a Hold or Wait with frames left, readInput returns
// the flags of a Hold, and display shows the picture and counts that command down. They share
// `next`, the index of the command in play, and the count is kept in the command itself, so the
// list is used up by one run.
bool takesFrames(const ScriptCommand& command) {
    return command.kind == ScriptCommand::Kind::Hold || command.kind == ScriptCommand::Kind::Wait;
}

} // namespace

sf::Time scriptedTime(std::int64_t frame) {
    // Multiplying before dividing keeps rounding from adding up: frame 1 is at 16666 microseconds
    // and frame 60 at exactly 1000000.
    return sf::microseconds(frame * 1000000 / 60);
}

ScriptDriver::ScriptDriver(sf::RenderWindow& window, std::vector<ScriptCommand> commands, std::string outDir,
                           std::ostream& out, bool scaledScene)
    : window(window), scene(window, scaledScene), commands(std::move(commands)), outDir(std::move(outDir)), out(out) {
    picture_.create(320, 200);
}

bool ScriptDriver::frameCommandDue() const {
    return next < commands.size() && takesFrames(commands[next]);
}

void ScriptDriver::beginFrame(Game& game, int number) {
    game_ = &game;
    if (number != gameNumber_) {
        gameNumber_ = number;
        skipped_ = 0;
    }
    lastState = stateLine(game, number);
    while (next < commands.size()) {
        ScriptCommand& command = commands[next];
        if (takesFrames(command)) {
            // A Hold or Wait of 0 frames is passed over here; otherwise display() would count it
            // from 0 to -1 and miss the test that ends it.
            if (command.frames > 0) {
                break;
            }
            ++next;
        } else if (command.kind == ScriptCommand::Kind::Shot) {
            const std::string path = (std::filesystem::path(outDir) / (command.name + ".png")).string();
            const sf::Image picture = lastPicture();
            shotsWritten.push_back(writeNewImage(picture, path));
            ++next;
        } else if (command.kind == ScriptCommand::Kind::Skip) {
            skipped_ += command.frames;
            ++next;
        } else {
            out << lastState << '\n';
            ++next;
        }
    }
    // `finished` keeps the last state line from being written twice if another frame is begun
    // after the close.
    if (next == commands.size() && !finished) {
        finished = true;
        out << lastState << '\n';
        out.flush();
        window.close();
    }
}

ActionFlags ScriptDriver::readInput() {
    // The window is still the player's to close; the keyboard plays no part.
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            window.close();
        }
    }
    closeIfSignalled(window);
    if (frameCommandDue() && commands[next].kind == ScriptCommand::Kind::Hold) {
        return commands[next].flags;
    }
    return 0;
}

sf::Time ScriptDriver::elapsed(const sf::Clock&) {
    // At frame 10 after `skip 120` the clock reads frame 130, which is 2166666 microseconds.
    // Before the first beginFrame() it reads 0.
    return scriptedTime(game_ ? game_->frames + skipped_ : 0);
}

void ScriptDriver::display() {
    // The back buffer holds the finished frame until display() swaps it away. The
    // window is made 320x200, so the copy is the frame at its logical size.
    scene.present();
    if (window.isOpen()) {
        picture_.update(window);
        anyDisplayed_ = true;
        window.display();
    }
    // `hold 3` lasts for three calls: its count goes 2, 1, 0, and at 0 the next command takes
    // over.
    if (frameCommandDue() && --commands[next].frames == 0) {
        ++next;
    }
}

sf::Image ScriptDriver::lastPicture() const {
    if (!anyDisplayed_) {
        sf::Image black;
        black.create(320, 200, sf::Color::Black);
        return black;
    }
    return picture_.copyToImage();
}

} // namespace Torv
