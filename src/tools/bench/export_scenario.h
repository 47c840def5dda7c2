// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What making a clip costs: the bench's walk as a recording of games of 8 s each,
// given up at the end, exported as `ostravel --export` does (drawn off-screen, encoded,
// written to a temporary folder and removed), timed by the wall clock beside the clip's
// own game time, and the process's peak resident memory after it.
#include "assets/resource_table.h"
#include "game/game.h"

#include <SFML/System/Vector2.hpp>

#include <string>

namespace Torv::Bench {

struct ExportFigures {
    sf::Vector2u size;
    std::string ending;
    int games = 0;
    double gameSeconds = 0.0; // the clip's length
    double wallSeconds = 0.0; // the export's
    double cpuSeconds = 0.0;  // all threads, the encoder's and the rasteriser's included
    double ratio = 0.0;       // wall time / game time: 0.5 is twice as fast as played
    double megabytes = 0.0;   // the file
    long rssMb = 0;           // the process's peak so far
};

// `games` 0: the first 7 s of one game, its frames alone; else that many games, whole,
// with their end cards.
ExportFigures runExportScenario(const GameServices& services, const ResourceTable& resources, sf::Vector2u size,
                                int games, const std::string& ending);
void printExport(const ExportFigures& f);

} // namespace Torv::Bench
