// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recording a run. RecordingDriver sits between the loop of games and the player's
// driver: it hands every frame what the player's driver gives and writes down where
// the run stood as each game began, the held actions and the game time as each frame
// consumes them, and a digest of the game's state every second and at its end.
#include "game/game_driver.h"
#include "recording/recording.h"
#include "replay/records_file.h"

#include <optional>
#include <ostream>
#include <string>

namespace Torv {

// How `game` ended, its last frame run at the game time `lastTime`.
RecordedEnd endOf(const Game& game, sf::Time lastTime);

class RecordingDriver : public GameDriver {
public:
    // `writer` may be null: nothing is recorded. With `states`, the state line of each
    // game is printed there where the game ends (won or lost).
    // With `records`, each game that ends is offered to the player's records, and the
    // end card says what it set.
    RecordingDriver(GameDriver& player, RecordingWriter* writer, std::ostream* states = nullptr,
                    RecordsKeeper* records = nullptr);

    // Prints the state of the game in play, unless it was printed as it ended.
    void printLastState();

    void beforeGame(int number, Random& random) override { player.beforeGame(number, random); }
    void afterGame(Game& game, int number) override;
    std::string endNote() const override { return note_; }
    void beginFrame(Game& game, int number) override;
    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override;
    sf::RenderTarget& target() override { return player.target(); }
    bool drawsPicture() const override { return player.drawsPicture(); }
    bool heard() const override { return player.heard(); }
    void display() override { player.display(); }

    GameDriver& player;
    RecordingWriter* writer;
    std::ostream* states;
    RecordsKeeper* records;
    // The state line (see stateLine) as of the last frame begun; empty before a game.
    std::string lastState;
    // How the game just over ended, from its afterGame on; none for a game that ended
    // before its first frame (the window closed as it began).
    std::optional<RecordedEnd> lastEnd;

private:
    // Wherever a line fails (a game's first or a frame), the player hears of it once.
    void warnOnceIfStopped();
    // Writes the digest of `game` after its last frame run, unless it is written.
    void writeCheck(const Game& game);

    bool warned_ = false;
    int gameNumber_ = 0;
    int endPrinted_ = 0;   // the last game whose end was printed
    int checkedFrame_ = 0; // of the game in play, the last frame whose digest was written
    ActionFlags flags_ = 0;
    std::string note_;  // the end card's of the game just over
    sf::Time lastTime_; // the game time of the game in play's last frame
};

} // namespace Torv
