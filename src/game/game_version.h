// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's version as `ostravel --version` prints it. A recording names the version
// that made it, and a replay that parts from one names both.
#include <string>

namespace Torv {

// "ostravel 1.0.0"
std::string versionText();

} // namespace Torv
