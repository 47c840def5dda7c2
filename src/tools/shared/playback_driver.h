// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feeds the loop of games from a recording, on the replay tool's window, following it
// as the viewer does (RecordingFollower), and stops where the recording stops: the
// replay tool's driver, and the tests' way of playing a recording back with
// screenshots and state lines.
#include "game/game_driver.h"
#include "recording/recording.h"
#include "render/scene_target.h"
#include "replay/recording_follower.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Torv {

struct PlaybackOutput {
    std::string outDir;
    // Every this many frames of a game: a screenshot OUTDIR/gameG-frameFFFFFF.png,
    // or a state line on `out` (and one where each game ends); 0 for none.
    int shotEvery = 0;
    int stateEvery = 0;
    // The first game played back. Where the recording says where it began, the games
    // before it are not played at all; else (format 1) they are run first, undrawn,
    // and nothing of them is shot or printed.
    int firstGame = 1;
    // False runs every frame's rules without drawing it, as the viewer runs the frames
    // it jumps over: the same checks and states, sooner (no screenshots then).
    bool drawn = true;
};

class PlaybackDriver : public GameDriver {
public:
    // `scaledScene`: draw through a scaled SceneTarget, as the game does on a software
    // rasteriser (the same picture in the tool's 320x200 window).
    PlaybackDriver(sf::RenderWindow& window, Recording recording, PlaybackOutput output, std::ostream& out,
                   bool scaledScene = false);

    // The number of the game the loop of games is to begin with.
    int firstGameRun() const;

    void beforeGame(int number, Random& random) override;
    // Closes the window, after printing the last state, once the recording has run
    // out; throws ReplayMismatch where the game parts from the recording.
    void beginFrame(Game& game, int number) override;
    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override;
    sf::RenderTarget& target() override { return scene.target(); }
    void display() override;
    bool drawsPicture() const override { return shown() && output.drawn; }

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
    bool shown() const { return number_ >= output.firstGame; }
    void finish();

    RecordingFollower follower_;
    const Game* game_ = nullptr;
    int number_ = 0;
    // Game number and frame of the last state line printed, of `lastState`, and of
    // the last frame checked.
    std::pair<int, int> lastStatePrinted_{0, -1};
    std::pair<int, int> lastStateOf_{0, -1};
    std::pair<int, int> checked_{0, -1};
    bool inGameFrame_ = false;
    sf::Texture picture_;
};

} // namespace Torv
