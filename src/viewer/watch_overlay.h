// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's short line in the bottom left corner, in the game's font: the game's
// number, its time, the speed and "paused", or how the watching ended. Drawn after
// the scene and the HUD, so the picture under it is the one the player saw.
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include <string>

namespace Torv {

class TextStore;

struct WatchStatus {
    int game = 1;
    sf::Time time;
    std::string speed = "x1";
    bool paused = false;
    // Replaces the speed: "end of recording", or why the watching stopped.
    std::string ended;
    // Replaces the speed too while a jump runs: where it goes, and how far it has come.
    std::string jump;
    float jumpProgress = 0.f;
};

// "game 2  1:05  x1/2  paused", "game 3  0:41  end of recording",
// "game 1  12:05  to 14:30  45%", "game 3  0:41  end of recording  paused".
std::string overlayText(const WatchStatus& status);

class WatchOverlay {
public:
    explicit WatchOverlay(TextStore& texts);
    void draw(sf::RenderTarget& target, const WatchStatus& status);

private:
    sf::Text text_;
    sf::RectangleShape backing_;
};

} // namespace Torv
