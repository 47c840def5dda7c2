// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/random.h"

namespace Torv {

Random& runRandom() {
    static Random random;
    return random;
}

} // namespace Torv
