// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x_command.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace Torv::Test {

namespace {

constexpr int kAttempts = 20;

// What the helpers print when their connection is refused: xdotool "Can't open display",
// xwininfo, xprop and xwd "unable to open display", ImageMagick "unable to open X server".
bool displayRefused(std::string output) {
    std::transform(output.begin(), output.end(), output.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return output.find("open display") != std::string::npos || output.find("open x server") != std::string::npos;
}

} // namespace

CommandResult runXCommand(const std::string& command) {
    CommandResult result;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        result = runCommand(command);
        if (result.status == 0 || !displayRefused(result.output))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return result;
}

} // namespace Torv::Test
