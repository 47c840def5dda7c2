// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/statistics.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <time.h>

namespace Torv::Bench {

double millisSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double cpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's series in its measured order.
Spread spreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // The index is cut down, not interpolated: of 60 values the median is index 29 (from 29.5) and
    // p99 index 58 (from 58.41).
    auto at = [&](double q) { return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))]; };
    return {at(0.5), at(0.99)};
}

long peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this figure in kB; atol skips the blanks after the six-character label
        // and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    }
    return 0;
}

} // namespace Torv::Bench
