// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_keeper.h"

#include "assets/sound_store.h"
#include "files/set_aside.h"
#include "files/whole_file.h"
#include "platform/quoted_text.h"
#include "render/scene_target.h"
#include "shell/settings.h"
#include "window/frame_pacer.h"
#include "window/game_window.h"
#include "window/input_controller.h"

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <exception>

namespace Torv {

namespace {

// While paused the music goes on at a quarter of its loudness.
constexpr float kLoweredMusic = 0.25f;

// Clamps each side on its own, so a window too narrow but of a fair height has only its width
// changed.
sf::Vector2u keepable(sf::Vector2u size) {
    return {std::clamp(size.x, Preferences::kNarrowest, Preferences::kWidest),
            std::clamp(size.y, Preferences::kShortest, Preferences::kTallest)};
}

} // namespace

SettingsKeeper::SettingsKeeper(std::string path, const SettingsReading& read, bool fullscreenForThisRun,
                               std::ostream& warnings)
    : path_(std::move(path)), warnings_(warnings), inForce_(read.preferences),
      keptFullscreen_(read.preferences.fullscreen), text_(read.text), ours_(read.file == SettingsReading::File::Read),
      setAsideFirst_(read.file == SettingsReading::File::Unreadable) {
    // Either source makes the run full screen, but `keptFullscreen_` holds the file's word alone.
    // With a file that says windowed and --fullscreen given, true is in force while false is what
    // gets saved.
    inForce_.fullscreen = read.preferences.fullscreen || fullscreenForThisRun;
}

Preferences SettingsKeeper::kept() const {
    // Starts from what is in force and corrects the two values that may differ in the file: the
    // full screen choice and a window size out of range.
    Preferences kept = inForce_;
    kept.fullscreen = keptFullscreen_;
    kept.windowSize = keepable(kept.windowSize);
    return kept;
}

void SettingsKeeper::change(const Preferences& changed) {
    // Must be compared before `inForce_` is overwritten. Only a switch away from the mode in force
    // counts as the player's choice: in a run started with --fullscreen, a change of volume
    // arrives with full screen still true, so the file stays windowed.
    if (changed.fullscreen != inForce_.fullscreen) {
        keptFullscreen_ = changed.fullscreen;
    }
    inForce_ = changed;
    apply();
    save();
}

void SettingsKeeper::lowerMusic(bool lowered) {
    lowered_ = lowered;
    apply();
}

void SettingsKeeper::attach(GameWindow* window, sf::Music* music, SoundStore* sounds, InputController* input) {
    window_ = window;
    music_ = music;
    sounds_ = sounds;
    input_ = input;
    if (window_) {
        window_->keeper = this;
    }
    apply();
}

void SettingsKeeper::attachDrawing(SceneTarget* scene, FramePacer* pacer, bool softwareRasteriser) {
    scene_ = scene;
    pacer_ = pacer;
    software_ = softwareRasteriser;
    apply();
}

// Stores the size as it is and resizes nothing; `kept()` brings it into range on the way to the
// file.
void SettingsKeeper::keepWindowSize(sf::Vector2u size) {
    inForce_.windowSize = size;
    save();
}

void SettingsKeeper::keepFirstStart() {
    if (!ours_) {
        save(true);
    }
}

// Puts everything in force again at each call, whatever changed, so steps that should happen only
// on a change compare first. Attachments may come in any order, as null ones are passed over.
void SettingsKeeper::apply() {
    const float music = inForce_.muted ? 0.f : static_cast<float>(inForce_.musicVolume);
    if (music_) {
        // A volume of 80 becomes 20 while lowered; muted gives 0 either way.
        music_->setVolume(lowered_ ? music * kLoweredMusic : music);
    }
    if (sounds_) {
        sounds_->volume = inForce_.muted ? 0.f : static_cast<float>(inForce_.soundVolume);
    }
    if (input_) {
        input_->keys = inForce_.keys;
    }
    if (window_ && window_->isOpen() && window_->fullscreen() != inForce_.fullscreen) {
        window_->setFullscreen(inForce_.fullscreen);
    }
    // Without a scene, vertical sync is left alone too, so it is first asked for in
    // `attachDrawing`.
    if (!scene_) {
        return;
    }
    scene_->setScaled(!sharpPicture(inForce_.picture, software_));
    const bool sync = verticalSync(inForce_.vsync, software_);
    // `syncAsked_` starts empty, which equals neither true nor false, so the first pass asks the
    // window even when sync is to be off.
    if (window_ && window_->isOpen() && syncAsked_ != sync) {
        syncAsked_ = sync;
        syncHad_ = window_->setVerticalSync(sync) && sync;
    }
    // Only an explicit On that was refused is worth a warning; a refusal under another choice
    // passes in silence.
    if (inForce_.vsync == VsyncChoice::On && syncAsked_ && !syncHad_ && !syncWarned_) {
        syncWarned_ = true;
        warnings_ << "ostravel: this display cannot wait for its refresh (vertical sync); the game keeps its own "
                     "beat without it\n";
        warnings_.flush();
    }
    scene_->keepsShown = syncHad_;
    if (pacer_) {
        pacer_->setDisplayHolds(syncHad_);
    }
}

void SettingsKeeper::save(bool evenDefaults) {
    const Preferences keeping = kept();
    if (path_.empty() || (!ours_ && !evenDefaults && keeping == Preferences{})) {
        // Nothing to keep that the game would not play with anyway.
        return;
    }
    const std::string text = ours_ ? keptSettingsText(text_, keeping) : settingsText(keeping);
    if (ours_ && text == text_) {
        return;
    }
    try {
        // The unreadable file has to be moved before the write, which would otherwise take its
        // place. The flag is cleared only once `setAside` has returned, so if it throws, the next
        // save tries the move again.
        if (setAsideFirst_) {
            const std::string aside = setAside(path_, kAsideSuffix);
            setAsideFirst_ = false;
            if (!aside.empty()) {
                warnings_ << "ostravel: the settings file the game could not read is kept as "
                          << quotedText(aside, kPathQuoteLength) << '\n';
                warnings_.flush();
            }
        }
        writeWholeFile(path_, text);
        // Updated only after the write succeeded: a failed one leaves the old text here, so the
        // next save does not take the file for up to date.
        text_ = text;
        ours_ = true;
    } catch (const std::exception& error) {
        warnOnce(error.what());
    }
}

void SettingsKeeper::warnOnce(const std::string& problem) {
    if (!warned_) {
        warned_ = true;
        warnings_ << "ostravel: " << problem << "; the game plays on with the settings in force\n";
        warnings_.flush();
    }
}

} // namespace Torv
