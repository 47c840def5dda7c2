// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's speed, from x1/4 to x8 in doublings. It scales the recorded pace
// (WatchPace takes its level), and the end card's beat of 60 a second as whole card
// frames per beat: x2 runs two for each and x1/4 one every fourth. Sounds play at x1
// and slower; faster, they would pile up into noise.
#include <string>

namespace Torv {

class WatchSpeed {
public:
    static constexpr int kSlowest = -2; // x1/4, as a power of two
    static constexpr int kFastest = 3;  // x8

    void faster();
    void slower();
    // The end card's frames due for the next beat (0 while a slow one is held).
    int framesForNextPicture();
    bool audible() const { return level <= 0; }
    // "x1/4", "x1/2", "x1", "x2", "x4", "x8".
    std::string label() const;

    int level = 0;

private:
    int quarters_ = 0; // quarter frames owed
};

} // namespace Torv
