// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel-genbench: how long generating one world takes, over N worlds of a run
// generated one after another; also how many of the run's first 100 worlds hold all
// ten keys (later generation steps overwrite some).
//   ostravel-genbench [N]   (default 1000)
#include "world/random.h"
#include "world/world_generation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace Torv;
    int count = 1000;
    if (argc > 1) {
        const std::string arg = argv[1];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: ostravel-genbench [N]\n"
                        "Times generating N worlds of a run (1000 when not given).\n");
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (argc > 2 || arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos) {
            std::fprintf(stderr, "usage: ostravel-genbench [N]\n");
            return 2;
        }
        count = std::max(1, std::atoi(argv[1]));
    }

    Random random;
    CellLayers cells;
    std::vector<double> millis;
    millis.reserve(static_cast<std::size_t>(count));
    int allKeys = 0;
    for (int n = 0; n < std::max(count, 100); ++n) {
        const auto start = std::chrono::steady_clock::now();
        generateWorld(cells.view(), random);
        const auto end = std::chrono::steady_clock::now();
        if (n < count)
            millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (n < 100 && countKeys(cells.kind.data()) == 10)
            ++allKeys;
    }
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) { return millis[static_cast<std::size_t>(q * static_cast<double>(millis.size() - 1))]; };
    std::printf("worlds generated: %d\n", count);
    std::printf("generation ms: min %.3f  median %.3f  p90 %.3f  p99 %.3f  max %.3f\n", millis.front(), at(0.5),
                at(0.9), at(0.99), millis.back());
    std::printf("worlds of the first 100 holding all 10 keys: %d\n", allKeys);
    return 0;
}
