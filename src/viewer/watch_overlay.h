// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's short line in the bottom left corner, in the game's font: which game
// of how many, its time out of its length, the speed and "paused", or how the
// watching ended; beside it, on request, the actions held in the frame shown (the
// walking arrows and the spell cast); above it the clip's marks and the clip being
// made; and on request the viewer's keys over the picture. Drawn after the scene and the HUD, so the picture under it
// is the one the player saw. WatchDriver draws it on every picture.
#include "game/action_flags.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include <string>
#include <vector>

namespace Torv {

class TextStore;

struct WatchStatus {
    int game = 1;
    int games = 1;
    sf::Time time;
    // The game's length: the time of its last recorded frame.
    sf::Time length;
    std::string speed = "x1";
    bool paused = false;
    // Replaces the speed: "end of recording", or why the watching stopped.
    std::string ended;
    // Replaces the speed too while a jump runs: where it goes, and how far it has come.
    std::string jump;
    float jumpProgress = 0.f;
    // The viewer's keys over the picture.
    bool help = false;
    // The actions held in the frame shown, drawn beside the line.
    bool showActions = false;
    ActionFlags actions = 0;
    // The clip's marks ("[1:05 ]1:20"), and the clip being made or the last one made:
    // drawn on a line of their own above, printed after the rest of the line.
    std::string marks;
    std::string clip;
};

// "game 2 of 47  1:05 / 3:20  x1/2  paused", "game 3 of 3  0:41 / 0:41  end of
// recording", "game 1 of 2  12:05 / 30:00  to 14:30  45%",
// "game 3 of 3  0:41 / 0:41  end of recording  paused", "game 1 of 2  0:12 / 0:30  x1
// [0:05 ]0:09".
std::string overlayText(const WatchStatus& status);
// The line above it, while there are marks or a clip to speak of: "[0:05 ]0:09  making
// a clip  45%"; empty otherwise.
std::string clipLineText(const WatchStatus& status);

// The viewer's keys as the help shows them: each a key and what it does.
struct WatchKeyHelp {
    const char* keys;
    const char* does;
};
const std::vector<WatchKeyHelp>& watchKeysHelp();

class WatchOverlay {
public:
    explicit WatchOverlay(TextStore& texts);
    void draw(sf::RenderTarget& target, const WatchStatus& status);

    // The colours of the action symbols, for their tests: held, and not held.
    static const sf::Color kHeld;
    static const sf::Color kNotHeld;
    static const sf::Color kFire;
    static const sf::Color kWater;
    static const sf::Color kStone;

private:
    // Draws the actions from (left, top), on the line's backing already drawn.
    void drawActions(sf::RenderTarget& target, float left, float top, ActionFlags actions);
    void drawHelp(sf::RenderTarget& target);

    sf::Text text_;
    sf::RectangleShape backing_;
};

} // namespace Torv
