// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_version.h"

#ifndef OSTRAVEL_VERSION
#define OSTRAVEL_VERSION "unknown"
#endif

namespace Torv {

std::string versionText() {
    return std::string("ostravel ") + OSTRAVEL_VERSION;
}

} // namespace Torv
