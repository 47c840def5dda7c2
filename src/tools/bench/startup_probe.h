// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time from starting the real `ostravel` program to its title card on screen,
// watched from outside through X.
#include <string>

namespace Torv::Bench {

// The path of the program `name` beside this one.
std::string programBeside(const char* name);

// Milliseconds from fork to the title card on screen; negative when it never showed.
double startupMillis(const std::string& program);

} // namespace Torv::Bench
