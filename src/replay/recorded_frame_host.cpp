// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/recorded_frame_host.h"

#include <stdexcept>

namespace Torv {

sf::RenderTarget& RecordedFrameHost::target() {
    if (!target_) {
        throw std::logic_error("an undrawn frame asked for its target");
    }
    return *target_;
}

} // namespace Torv
