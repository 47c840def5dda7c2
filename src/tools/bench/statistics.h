// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmark's clocks and figures: wall-clock and CPU time of a phase, median and
// 99th percentile of a series, and the process's peak memory.
#include <chrono>
#include <vector>

namespace Torv::Bench {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start, Clock::time_point end);

// CPU time of the whole process, the software rasteriser's threads included. On a
// busy machine this is steadier than the wall clock, which also counts the waits for
// a core.
double cpuMillis();

struct Spread {
    double median = 0.0;
    double p99 = 0.0;
};

Spread spreadOf(std::vector<double> values);

// Wall-clock and CPU figures of one measured phase.
struct Phase {
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(Clock::time_point start, Clock::time_point end, double startCpu, double endCpu) {
        wall.push_back(millisSince(start, end));
        cpu.push_back(endCpu - startCpu);
    }
};

// Peak resident memory (VmHWM) in MB.
long peakRssMb();

} // namespace Torv::Bench
