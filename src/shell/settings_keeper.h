// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's preferences for one run: put in force on the window, the music, the
// sounds and the keys as they change, and kept in the settings file. The entry makes
// it from the file it read and hands it to the window and the pause card. The file
// keeps the player's own lines; one the game could not read is moved aside before the
// first save. A folder that cannot be written is said once; the game plays on with the
// settings in force.
#include "shell/settings.h"
#include "window/preferences.h"

#include <optional>
#include <ostream>
#include <string>

namespace sf {
class Music;
}

namespace Torv {

class FramePacer;
class GameWindow;
class InputController;
class SceneTarget;
class SoundStore;

class SettingsKeeper : public PreferencesKeeper {
public:
    // The name a settings file the game could not read is moved aside to, after its own.
    static constexpr const char* kAsideSuffix = "unreadable";

    // `path` is where the settings are kept (empty: nowhere); `read` what was read there.
    // With `fullscreenForThisRun` (--fullscreen) the run is full screen, but the file
    // keeps what it says until the player changes it.
    SettingsKeeper(std::string path, const SettingsReading& read, bool fullscreenForThisRun, std::ostream& warnings);

    const Preferences& preferences() const override { return inForce_; }
    void change(const Preferences& changed) override;
    void lowerMusic(bool lowered) override;

    // Puts every preference in force on what is there of these (each may be null).
    void attach(GameWindow* window, sf::Music* music, SoundStore* sounds, InputController* input);
    // The same for the picture and vertical sync, which the scene and the pacer follow.
    // `softwareRasteriser` is what their `auto` goes by.
    void attachDrawing(SceneTarget* scene, FramePacer* pacer, bool softwareRasteriser);
    // Keeps the size the window had last as a window, once the run is over.
    void keepWindowSize(sf::Vector2u size);
    // Writes the file now, the defaults too, if there is none of the game's yet: once
    // the first start's hint has been shown, so that it is shown only that once.
    void keepFirstStart();

    // What the file holds, or would hold once written.
    Preferences kept() const;

private:
    void apply();
    void save(bool evenDefaults = false);
    void warnOnce(const std::string& problem);

    const std::string path_;
    std::ostream& warnings_;
    Preferences inForce_;
    bool keptFullscreen_;

    // What the file holds as far as this run knows: its text, or nothing of the game's
    // (no file, or one to move aside first).
    std::string text_;
    bool ours_;
    bool setAsideFirst_;
    bool warned_ = false;
    bool lowered_ = false;
    GameWindow* window_ = nullptr;
    sf::Music* music_ = nullptr;
    SoundStore* sounds_ = nullptr;
    InputController* input_ = nullptr;
    SceneTarget* scene_ = nullptr;
    FramePacer* pacer_ = nullptr;
    bool software_ = false;
    std::optional<bool> syncAsked_; // what the window was last asked for
    bool syncHad_ = false;
    bool syncWarned_ = false;
};

} // namespace Torv
