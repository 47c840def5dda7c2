// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's speed, from x1/4 to x8 in doublings, as whole frames per shown picture:
// the window shows 60 pictures a second, so x2 runs two frames for each and x1/4 one
// every fourth. Sounds play at x1 and slower; faster, they would pile up into noise.
#include <string>

namespace Torv {

class WatchSpeed {
public:
    static constexpr int kSlowest = -2; // x1/4, as a power of two
    static constexpr int kFastest = 3;  // x8

    void faster();
    void slower();
    // The frames due for the next picture shown (0 while a slow frame is held).
    int framesForNextPicture();
    bool audible() const { return level <= 0; }
    // "x1/4", "x1/2", "x1", "x2", "x4", "x8".
    std::string label() const;

    int level = 0;

private:
    int quarters_ = 0; // quarter frames owed
};

} // namespace Torv
