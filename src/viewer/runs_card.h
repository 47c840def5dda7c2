// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "your runs", opened with R from the title card: the records at the top, then one row
// per kept run, newest first, filled as the runs are read between the pictures. Enter
// watches the chosen run in the viewer, in the same window, and Escape there comes
// back to the same row; K marks a run to keep or takes the mark back; Escape goes back
// to the title card. The card is drawn again only when something changes what it shows.
#include "game/game.h"
#include "render/scene_target.h"
#include "replay/runs_list.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Torv {

class PacingClock;

// What the card shows, without a window: the rows, which are read yet, the row chosen
// and the first row on the page.
struct RunsCardModel {
    // Rows on one page of the card.
    static constexpr int kPageRows = 11;

    RunsCardModel(std::string folder, PersonalRecords records, const std::vector<std::string>& names);

    // Reads the next rows not read yet, one at least, until `budget` is spent on
    // `now`'s clock. Returns whether any was read.
    bool readSome(sf::Time budget, const std::function<sf::Time()>& now);
    bool filled() const { return readCount == rows.size(); }
    // Moves the choice by `by` rows (a page is kPageRows), within the list, and keeps
    // it on the page.
    void move(int by);
    // Whether the row `index` can be watched: read, not being played, readable, with a game.
    bool watchable(std::size_t index) const;
    std::string path(std::size_t index) const;

    std::string folder;
    PersonalRecords records;
    std::vector<RunRow> rows;
    std::vector<bool> read;
    std::size_t readCount = 0;
    int chosen = 0;
    int top = 0;
};

// The records as the card's top lines: "fastest win  2:41  2026-12-17".
std::vector<std::string> recordLines(const PersonalRecords& records);
// What a read row says after its time: its length, games, keys and endings, "being
// played", or "cannot be read: the reason".
std::string rowSummary(const RunRow& row);

// Draws the card on a panel over `target`, in the 320x200 scene.
void drawRunsCard(sf::RenderTarget& target, const sf::Font& font, const RunsCardModel& card);

// Shows the card through `scene`, the window's, with the player's own runs and records,
// until Escape (true) or the window is closed (false). The viewer runs on `services`
// and `clock`.
bool showRunsCard(sf::RenderWindow& window, SceneTarget& scene, const GameServices& services, const sf::Font& font,
                  PacingClock& clock);

} // namespace Torv
