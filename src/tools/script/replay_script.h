// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A script of held actions that plays the loop of games in place of the keyboard,
// with a clock that advances 1/60 s a frame: the replay tool's driver, and how the
// tests play whole games without a person at the keyboard. One command per line,
// `#` starts a comment:
//   hold N ACTION...   hold these actions for N frames (left right up down fire water stone giveup)
//   wait N             N frames with nothing held
//   shot NAME          write OUTDIR/NAME.png, the frame last displayed, at 320x200
//   state              print one line with the game's state
//   skip N             the game's clock jumps N frames (N/60 s) ahead before its next
//                      frame, as it does for a machine that stood still: a demon is born
//                      at the first frame more than a second on; a new game's clock
//                      starts without the skips of the game before
// Every displayed frame, of a game or of its end card, takes one frame of the script.
#include "game/state_line.h"
#include "render/scene_target.h"
#include "script/script_reader.h"
#include "shell/game_loop.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Torv {

// The game time of frame `frame` (counting from 1) of a game on the 1/60 s clock.
sf::Time scriptedTime(std::int64_t frame);

class ScriptDriver : public GameDriver {
public:
    // `scaledScene`: draw through a scaled SceneTarget, as the game does on a software
    // rasteriser (the same picture in the tool's 320x200 window).
    ScriptDriver(sf::RenderWindow& window, std::vector<ScriptCommand> commands, std::string outDir, std::ostream& out,
                 bool scaledScene = false);

    // Runs the shots and states due before this frame; closes the window, after a
    // last state line, once the script has run out.
    void beginFrame(Game& game, int number) override;
    ActionFlags readInput() override;
    sf::Time elapsed(const sf::Clock& gameClock) override;
    sf::RenderTarget& target() override { return scene.target(); }
    void display() override;

    // The frame last displayed, at 320x200; black before the first.
    sf::Image lastPicture() const;

    sf::RenderWindow& window;
    SceneTarget scene;
    std::vector<ScriptCommand> commands;
    std::size_t next = 0;
    std::string outDir;
    std::ostream& out;
    bool finished = false;
    std::string lastState; // the state as of the last frame begun
    std::vector<std::string> shotsWritten;

private:
    bool frameCommandDue() const;

    const Game* game_ = nullptr;
    int gameNumber_ = 0;
    // The frames the clock of the game in play has skipped so far.
    std::int64_t skipped_ = 0;
    sf::Texture picture_;
    bool anyDisplayed_ = false;
};

} // namespace Torv
