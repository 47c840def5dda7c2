// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/preferences.h"

#include <tuple>

namespace Torv {

// std::tie builds tuples of references, so nothing is copied. The list is written out by hand: a
// preference missing from it could change while the two sets still compared equal.
bool Preferences::operator==(const Preferences& other) const {
    const auto fields = [](const Preferences& p) {
        return std::tie(p.musicVolume, p.soundVolume, p.muted, p.fullscreen, p.picture, p.vsync, p.pauseOnFocusLoss,
                        p.windowSize.x, p.windowSize.y, p.keys);
    };
    return fields(*this) == fields(other);
}

// Auto gives true on a GPU and false on a software rasteriser; Fast gives false on both.
bool sharpPicture(PictureChoice choice, bool softwareRasteriser) {
    return choice == PictureChoice::Sharp || (choice == PictureChoice::Auto && !softwareRasteriser);
}

bool verticalSync(VsyncChoice choice, bool softwareRasteriser) {
    return choice == VsyncChoice::On || (choice == VsyncChoice::Auto && !softwareRasteriser);
}

} // namespace Torv
