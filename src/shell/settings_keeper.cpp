// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_keeper.h"

#include "assets/sound_store.h"
#include "platform/whole_file.h"
#include "shell/settings.h"
#include "window/game_window.h"
#include "window/input_controller.h"

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <exception>

namespace Torv {

namespace {

// While paused the music goes on at a quarter of its loudness.
constexpr float kLoweredMusic = 0.25f;

sf::Vector2u keepable(sf::Vector2u size) {
    return {std::clamp(size.x, Preferences::kNarrowest, Preferences::kWidest),
            std::clamp(size.y, Preferences::kShortest, Preferences::kTallest)};
}

} // namespace

SettingsKeeper::SettingsKeeper(std::string path, const Preferences& read, bool fullscreenForThisRun,
                               std::ostream& warnings)
    : path_(std::move(path)), warnings_(warnings), inForce_(read), keptFullscreen_(read.fullscreen) {
    inForce_.fullscreen = read.fullscreen || fullscreenForThisRun;
    lastText_ = settingsText(kept());
}

Preferences SettingsKeeper::kept() const {
    Preferences kept = inForce_;
    kept.fullscreen = keptFullscreen_;
    kept.windowSize = keepable(kept.windowSize);
    return kept;
}

void SettingsKeeper::change(const Preferences& changed) {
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

void SettingsKeeper::keepWindowSize(sf::Vector2u size) {
    inForce_.windowSize = size;
    save();
}

void SettingsKeeper::apply() {
    const float music = inForce_.muted ? 0.f : static_cast<float>(inForce_.musicVolume);
    if (music_) {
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
}

void SettingsKeeper::save() {
    const std::string text = settingsText(kept());
    if (path_.empty() || text == lastText_) {
        return;
    }
    try {
        writeWholeFile(path_, text);
        lastText_ = text;
    } catch (const std::exception& error) {
        if (!warned_) {
            warned_ = true;
            warnings_ << "ostravel: " << error.what() << "; the game plays on with the settings in force\n";
            warnings_.flush();
        }
    }
}

} // namespace Torv
