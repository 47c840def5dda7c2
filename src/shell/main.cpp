// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ostravel's executable: the game over the assets built into it. The command line is
// answered first, so --help, --version and a bad option need no display at all.
#include "shell/options.h"
#include "shell/ostravel_main.h"

#include <iostream>

int main(int argc, char** argv) {
    const Torv::CommandLine line =
        Torv::parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (line.action != Torv::CommandLine::Action::Play) {
        return Torv::answerCommandLine(line, std::cout, std::cerr);
    }
    return Torv::ostravelMain(Torv::embeddedResources(), Torv::showErrorBox, line.options);
}
