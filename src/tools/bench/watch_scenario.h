// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the viewer of recorded runs costs: a long recording of one game (the bench's
// walk on the 1/60 s clock, by a hero who does not die; or a hero standing on healing
// stars, who never does) watched through the viewer's model, timing the undrawn run
// forward (run as the viewer's Page Down runs it, in slices with a picture between
// them), going back 5 s from the middle and from the end (the frame landed on drawn),
// and the memory its snapshots hold.
#include "bench/statistics.h"
#include "game/game.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace Torv::Bench {

struct WatchFigures {
    int minutes = 0;
    int snapshotEvery = 0;   // frames
    std::size_t demons = 0;  // at the end of the recording
    double forwardFps = 0.0; // undrawn frames a second, the whole recording through
    Spread backMiddle;       // ms, going back 5 s around the middle
    Spread backEnd;          // ms, going back 5 s near the end
    Spread backMiddleCpu;    // the same in CPU time
    Spread backEndCpu;
    Spread undrawnEnd; // ms, the same jumps near the end landing undrawn
    double snapshotMbPerMinute = 0.0;
    double snapshotMb = 0.0; // all of them at the end
    std::size_t snapshots = 0;
    // The longest time between two looks at the window's events while the run forward
    // went as one jump: a slice and the picture after it.
    double longestUnansweredMs = 0.0;
    // The most CPU time (the rasteriser's threads included) spent between two looks.
    double longestUnansweredCpuMs = 0.0;
};

// `snapshotEvery` frames between snapshots, as the viewer keeps them; `healing` plays
// the hero standing on healing stars instead of the walk.
WatchFigures runWatchScenario(sf::RenderWindow& window, const GameServices& services, int minutes, int samples,
                              int snapshotEvery, bool healing = false);
void printWatch(const WatchFigures& f);

} // namespace Torv::Bench
