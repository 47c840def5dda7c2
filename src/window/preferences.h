// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player chose for the game on their desktop: how loud, full screen or not,
// the picture and vertical sync, whether losing the focus pauses, the window's size
// and the keys. Plain data: the
// shell reads it from the settings file and keeps it there; the options card and the
// window's own keys (F11, M) change it through a PreferencesKeeper.
#include "window/input_controller.h"

#include <SFML/System/Vector2.hpp>

namespace Torv {

// How the scene is drawn: `Sharp` at the window's size, `Fast` at most 640x400 and
// scaled to the window, `Auto` fast on a software rasteriser and sharp on a GPU.
enum class PictureChoice { Auto, Sharp, Fast };
// Whether a picture waits for the display's refresh: `Auto` does with a hardware
// driver and not on a software rasteriser.
enum class VsyncChoice { Auto, On, Off };

// What the choices come to on this machine.
bool sharpPicture(PictureChoice choice, bool softwareRasteriser);
bool verticalSync(VsyncChoice choice, bool softwareRasteriser);

struct Preferences {
    // Volumes run from 0 to 100; the options card moves them in steps of 10.
    static constexpr int kVolumeStep = 10;
    static constexpr int kLoudest = 100;
    // The window sizes a player may keep: the scene's own size up to an 8K screen.
    static constexpr unsigned kNarrowest = 320, kShortest = 200;
    static constexpr unsigned kWidest = 7680, kTallest = 4320;

    int musicVolume = kLoudest;
    int soundVolume = kLoudest;
    bool muted = false;
    bool fullscreen = false;
    PictureChoice picture = PictureChoice::Auto;
    VsyncChoice vsync = VsyncChoice::Auto;
    bool pauseOnFocusLoss = true;
    // The window's size when it is not full screen.
    sf::Vector2u windowSize{640, 400};
    KeyBindings keys = defaultKeys();

    bool operator==(const Preferences& other) const;
    bool operator!=(const Preferences& other) const { return !(*this == other); }
};

// Who puts a change in force (the loudness, full screen, the keys) and keeps it for
// the next run. The cards and the window's keys change the preferences only through it.
class PreferencesKeeper {
public:
    virtual ~PreferencesKeeper() = default;
    virtual const Preferences& preferences() const = 0;
    virtual void change(const Preferences& changed) = 0;
    // The music plays lower while the game is paused.
    virtual void lowerMusic(bool lowered) = 0;
};

} // namespace Torv
