// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two ends of a recorded run. RecordingDriver sits between the loop of games and
// the player's driver: it hands every frame what the player's driver gives and writes
// down the held actions and the game time as the frame consumes them. PlaybackDriver
// feeds the loop of games from a recording instead, on the replay tool's window, and
// stops where the recording stops.
#include "recording/recording.h"
#include "render/scene_target.h"
#include "shell/game_loop.h"

#include <SFML/Graphics/Texture.hpp>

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

struct PlaybackOutput {
    std::string outDir;
    // Every this many frames of a game: a screenshot OUTDIR/gameG-frameFFFFFF.png,
    // or a state line on `out` (and one where each game ends); 0 for none.
    int shotEvery = 0;
    int stateEvery = 0;
};

class PlaybackDriver : public GameDriver {
public:
    // `scaledScene`: draw through a scaled SceneTarget, as the game does on a software
    // rasteriser (the same picture in the tool's 320x200 window).
    PlaybackDriver(sf::RenderWindow& window, Recording recording, PlaybackOutput output, std::ostream& out,
                   bool scaledScene = false);

    // Closes the window, after printing the last state, once the recording has run
    // out; throws ReplayMismatch when a game ends where the recording does not.
    void beginFrame(Game& game, int number) override;
    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override;
    sf::RenderTarget& target() override { return scene.target(); }
    void display() override;

    sf::RenderWindow& window;
    SceneTarget scene;
    const Recording recording;
    const PlaybackOutput output;
    std::ostream& out;
    bool finished = false;
    // The state as of the last frame begun within the recording.
    std::string lastState;
    std::vector<std::string> shotsWritten;

private:
    const RecordedFrame& current() const;
    void finish();

    const Game* game_ = nullptr;
    int number_ = 0;
    // Game number and frame of the last state line printed, and of `lastState`.
    std::pair<int, int> lastStatePrinted_{0, -1};
    std::pair<int, int> lastStateOf_{0, -1};
    bool inGameFrame_ = false;
    sf::Texture picture_;
};

} // namespace Torv
