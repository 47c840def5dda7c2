// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the readers' fuzz targets share: stopping at a broken invariant in a way both
// libFuzzer and the plain corpus runner report, and the test every refusal passes.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Torv::Fuzz {

// Whether the target refused the input it was given last. The corpus runner holds it
// against the input's name: a seed named "refused-..." (one of the inputs that once
// slipped through) must be refused, every other seed accepted.
inline bool refused = false;

// Stops the run, which libFuzzer keeps as a crash and the corpus runner as a failure.
[[noreturn]] inline void broken(const std::string& invariant, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", invariant.c_str(), detail.c_str());
    std::abort();
}

inline void check(bool holds, const std::string& invariant, const std::string& detail = "") {
    if (!holds) {
        broken(invariant, detail);
    }
}

// A refusal is one line of printable text, short enough to read.
inline void checkRefusal(const std::string& message) {
    for (const char c : message) {
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a refusal is one line of printable text", message);
    }
    check(!message.empty() && message.size() < 400, "a refusal says something, briefly", message);
}

} // namespace Torv::Fuzz
