// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's random sequence: the C standard's sample generator, values 0..32767,
// never seeded. World generation and the enemy manager draw from the one shared
// instance, so the first world of every run is the same; a test makes its own.
#include <cstdint>

namespace Torv {

class Random {
public:
    static constexpr int kMax = 32767;

    int rand() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state / 65536u) % 32768u);
    }

    std::uint32_t state = 1;
};

// The one sequence shared by the whole run.
Random& runRandom();

} // namespace Torv
