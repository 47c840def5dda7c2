// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/options_card.h"

#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "window/key_names.h"

#include <SFML/Graphics/Text.hpp>

#include <algorithm>

namespace Torv {

namespace {

// The rows before the keys, then one row per action, then "reset keys" and "back".
constexpr OptionsCard::Row kFirstRows[] = {
    OptionsCard::Row::MusicVolume,     OptionsCard::Row::SoundVolume, OptionsCard::Row::Mute,
    OptionsCard::Row::Fullscreen,      OptionsCard::Row::Picture,     OptionsCard::Row::Vsync,
    OptionsCard::Row::PauseOnFocusLoss};
// The words of the picture's and vertical sync's choices, in their order.
constexpr const char* kPictureWords[] = {"auto", "sharp", "fast"};
constexpr const char* kVsyncWords[] = {"auto", "on", "off"};
constexpr int kKeyRowsStart = static_cast<int>(std::size(kFirstRows));
constexpr int kRows = kKeyRowsStart + static_cast<int>(kBoundActions) + 2;

// The layout in the 320x200 scene.
constexpr unsigned kTitleSize = 12;
constexpr unsigned kRowSize = 8;
constexpr float kTitleTop = 3.f;
constexpr float kRowsTop = 21.f;
constexpr float kRowStep = 9.f;
constexpr float kNameLeft = 70.f;
constexpr float kValueLeft = 200.f;
constexpr float kMessageTop = 170.f;
constexpr float kHelpTop = 184.f;
const sf::Color kChosen(255, 220, 90);
const sf::Color kPlain(230, 230, 230);
const sf::Color kHelp(170, 170, 170);

const char* onOff(bool on) {
    return on ? "on" : "off";
}

int stepped(int volume, int direction) {
    return std::clamp(volume + direction * Preferences::kVolumeStep, 0, Preferences::kLoudest);
}

// The next of three choices, round and round.
template <typename Choice> Choice turned(Choice choice, int direction) {
    return static_cast<Choice>((static_cast<int>(choice) + 3 + direction) % 3);
}

sf::Text textAt(const sf::Font& font, const std::string& string, unsigned size, sf::Vector2f at, sf::Color colour) {
    sf::Text text(string, font, size);
    text.setPosition(at);
    text.setFillColor(colour);
    return text;
}

sf::Text centred(const sf::Font& font, const std::string& string, unsigned size, float top, sf::Color colour) {
    sf::Text text = textAt(font, string, size, {0.f, top}, colour);
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setPosition(static_cast<float>(static_cast<int>(160.f - (bounds.left + bounds.width) / 2.f)), top);
    return text;
}

} // namespace

OptionsCard::OptionsCard(PreferencesKeeper& keeper, SoundStore* sounds) : keeper_(keeper), sounds_(sounds) {}

int OptionsCard::rowCount() const {
    return kRows;
}

OptionsCard::Row OptionsCard::rowKind(int row) const {
    if (row < kKeyRowsStart) {
        return kFirstRows[row];
    }
    if (row < kKeyRowsStart + static_cast<int>(kBoundActions)) {
        return Row::Key;
    }
    return row == kRows - 2 ? Row::ResetKeys : Row::Back;
}

BoundAction OptionsCard::actionOf(int row) const {
    return static_cast<BoundAction>(row - kKeyRowsStart);
}

std::vector<OptionsCard::Line> OptionsCard::lines() const {
    const Preferences& now = keeper_.preferences();
    std::vector<Line> lines;
    for (int row = 0; row < kRows; ++row) {
        switch (rowKind(row)) {
        case Row::MusicVolume:
            lines.push_back({"music volume", std::to_string(now.musicVolume)});
            break;
        case Row::SoundVolume:
            lines.push_back({"sound volume", std::to_string(now.soundVolume)});
            break;
        case Row::Mute:
            lines.push_back({"mute (M)", onOff(now.muted)});
            break;
        case Row::Fullscreen:
            lines.push_back({"full screen (F11)", onOff(now.fullscreen)});
            break;
        case Row::Picture:
            lines.push_back({"picture", kPictureWords[static_cast<int>(now.picture)]});
            break;
        case Row::Vsync:
            lines.push_back({"vertical sync", kVsyncWords[static_cast<int>(now.vsync)]});
            break;
        case Row::PauseOnFocusLoss:
            lines.push_back({"pause on focus loss", onOff(now.pauseOnFocusLoss)});
            break;
        case Row::Key: {
            const BoundAction action = actionOf(row);
            const bool asked = waiting_ && row == selected;
            lines.push_back(
                {actionLabel(action), asked ? "press a key" : keyName(now.keys[static_cast<std::size_t>(action)])});
            break;
        }
        case Row::ResetKeys:
            lines.push_back({"reset keys", ""});
            break;
        case Row::Back:
            lines.push_back({"back", ""});
            break;
        }
    }
    return lines;
}

bool OptionsCard::press(sf::Keyboard::Key key) {
    if (waiting_) {
        takeKey(key);
        return true;
    }
    switch (key) {
    case sf::Keyboard::Up:
        selected = (selected + kRows - 1) % kRows;
        message.clear();
        break;
    case sf::Keyboard::Down:
        selected = (selected + 1) % kRows;
        message.clear();
        break;
    case sf::Keyboard::Left:
        change(-1);
        break;
    case sf::Keyboard::Right:
        change(1);
        break;
    case sf::Keyboard::Enter:
    case sf::Keyboard::Space:
        switch (rowKind(selected)) {
        case Row::Key:
            waiting_ = true;
            message = "press the new key for " + std::string(actionLabel(actionOf(selected)));
            break;
        case Row::ResetKeys: {
            Preferences changed = keeper_.preferences();
            changed.keys = defaultKeys();
            keeper_.change(changed);
            message = "every action has its first key again";
            break;
        }
        case Row::Back:
            message.clear();
            return false;
        default:
            change(1);
            break;
        }
        break;
    case sf::Keyboard::Backspace:
        message.clear();
        return false;
    default:
        break;
    }
    return true;
}

void OptionsCard::change(int direction) {
    Preferences changed = keeper_.preferences();
    switch (rowKind(selected)) {
    case Row::MusicVolume:
        changed.musicVolume = stepped(changed.musicVolume, direction);
        break;
    case Row::SoundVolume:
        changed.soundVolume = stepped(changed.soundVolume, direction);
        break;
    case Row::Mute:
        changed.muted = !changed.muted;
        break;
    case Row::Fullscreen:
        changed.fullscreen = !changed.fullscreen;
        break;
    case Row::Picture:
        changed.picture = turned(changed.picture, direction);
        break;
    case Row::Vsync:
        changed.vsync = turned(changed.vsync, direction);
        break;
    case Row::PauseOnFocusLoss:
        changed.pauseOnFocusLoss = !changed.pauseOnFocusLoss;
        break;
    default:
        return;
    }
    const bool soundChanged = changed.soundVolume != keeper_.preferences().soundVolume;
    message.clear();
    keeper_.change(changed);
    if (soundChanged && sounds_) {
        // The player hears how loud the game's sounds now are.
        sounds_->playSound(Res::kCastSound);
    }
}

void OptionsCard::takeKey(sf::Keyboard::Key key) {
    waiting_ = false;
    const BoundAction action = actionOf(selected);
    Preferences changed = keeper_.preferences();
    const std::string refusal = keyRefusal(changed.keys, action, key);
    if (!refusal.empty()) {
        message = refusal;
        return;
    }
    changed.keys[static_cast<std::size_t>(action)] = key;
    keeper_.change(changed);
    message = std::string(actionLabel(action)) + ": " + keyName(key);
}

void OptionsCard::draw(sf::RenderTarget& target, const sf::Font& font) const {
    target.draw(centred(font, "options", kTitleSize, kTitleTop, kPlain));
    const std::vector<Line> rows = lines();
    for (int row = 0; row < kRows; ++row) {
        const sf::Color colour = row == selected ? kChosen : kPlain;
        const float top = kRowsTop + kRowStep * static_cast<float>(row);
        if (row == selected) {
            target.draw(textAt(font, ">", kRowSize, {kNameLeft - 10.f, top}, colour));
        }
        target.draw(textAt(font, rows[row].name, kRowSize, {kNameLeft, top}, colour));
        target.draw(textAt(font, rows[row].value, kRowSize, {kValueLeft, top}, colour));
    }
    if (!message.empty()) {
        target.draw(centred(font, message, kRowSize, kMessageTop, kChosen));
    }
    const std::string pauseKey = keyName(keeper_.preferences().keys[static_cast<std::size_t>(BoundAction::Pause)]);
    target.draw(centred(font, "Up/Down: choose   Left/Right: change   Enter: set   " + pauseKey + ": play on", kRowSize,
                        kHelpTop, kHelp));
}

} // namespace Torv
