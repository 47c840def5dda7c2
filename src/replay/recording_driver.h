// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recording a run: RecordingDriver sits between the loop of games and the player's
// driver, hands every frame what the player's driver gives and writes down the held
// actions and the game time as the frame consumes them. ReplayMismatch is how every
// follower of a recording says that the game went another way.
#include "game/game_driver.h"
#include "recording/recording.h"

#include <ostream>
#include <string>
#include <utility>

namespace Torv {

class RecordingDriver : public GameDriver {
public:
    // `writer` may be null: nothing is recorded. With `states`, the state line of each
    // game is printed there where the game ends (won or lost).
    RecordingDriver(GameDriver& player, RecordingWriter* writer, std::ostream* states = nullptr);

    // Prints the state of the game in play, unless it was printed as it ended.
    void printLastState();

    void beginFrame(Game& game, int number) override;
    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override;
    sf::RenderTarget& target() override { return player.target(); }
    void display() override { player.display(); }

    GameDriver& player;
    RecordingWriter* writer;
    std::ostream* states;
    // The state line (see stateLine) as of the last frame begun; empty before a game.
    std::string lastState;

private:
    // Wherever a line fails (a game's first or a frame), the player hears of it once.
    void warnOnceIfStopped();

    bool warned_ = false;
    int gameNumber_ = 0;
    int endPrinted_ = 0; // the last game whose end was printed
    ActionFlags flags_ = 0;
};

// The replay and its recording went apart: the recording was made by another
// version of the game, or edited.
class ReplayMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Torv
