// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/options_card.h"

#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "window/card_pen.h"
#include "window/key_names.h"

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
// Seven settings rows come first, so the first action's key is row 7.
constexpr int kKeyRowsStart = static_cast<int>(std::size(kFirstRows));
// The 2 stands for "reset keys" and "back", which rowKind expects as the last two rows in that
// order.
constexpr int kRows = kKeyRowsStart + static_cast<int>(kBoundActions) + 2;

// The layout in the 320x200 scene: two columns of rows, each a name and its value.
constexpr unsigned kTitleSize = 12;
constexpr unsigned kRowSize = 8;
constexpr float kTitleTop = 27.f;
constexpr float kRowsTop = 46.f;
constexpr float kRowStep = 10.f;
// The x at which a column's names and values start; placeOf's column number indexes kColumns.
struct Column {
    float name, value;
};
constexpr Column kColumns[] = {{18.f, 112.f}, {168.f, 238.f}};
// The keys' column is the longest, one line per action and then "reset keys", starting at 46 in
// steps of 10. A line numbered 10 would start at 146 and run into this message.
constexpr float kMessageTop = 150.f;
constexpr float kHelpTop = 164.f;
constexpr float kHelpStep = 10.f;
const sf::Color kChosen(255, 220, 90);
const sf::Color kPlain(230, 230, 230);
const sf::Color kHelp(180, 180, 190);

const char* onOff(bool on) {
    return on ? "on" : "off";
}

// Volumes stop at 0 and kLoudest and do not wrap. A step past either end returns the same volume,
// so change() then plays no sound.
int stepped(int volume, int direction) {
    return std::clamp(volume + direction * Preferences::kVolumeStep, 0, Preferences::kLoudest);
}

// The next of three choices, round and round.
template <typename Choice> Choice turned(Choice choice, int direction) {
    // Adding 3 first keeps the remainder from going negative: choice 0 turned by -1 is (0 + 3 - 1)
    // % 3 = 2, and choice 2 turned by 1 is 6 % 3 = 0. The choices must be numbered 0 to 2.
    return static_cast<Choice>((static_cast<int>(choice) + 3 + direction) % 3);
}

std::string keyOf(const Preferences& preferences, BoundAction action) {
    return keyName(preferences.keys[static_cast<std::size_t>(action)]);
}

} // namespace

// Clear of the HUD's bar and counters along the top.
const sf::FloatRect OptionsCard::kPanel(6.f, 23.f, 308.f, 174.f);

// The card holds the keeper by reference and the sounds by pointer, so both must outlive it; a
// null `sounds` just keeps it silent.
OptionsCard::OptionsCard(PreferencesKeeper& keeper, SoundStore* sounds) : keeper_(keeper), sounds_(sounds) {}

int OptionsCard::rowCount() const {
    return kRows;
}

// Sorts a row by its number alone. The row is not checked: it must be from 0 to kRows - 1, as a
// negative one would read before kFirstRows.
OptionsCard::Row OptionsCard::rowKind(int row) const {
    if (row < kKeyRowsStart) {
        return kFirstRows[row];
    }
    if (row < kKeyRowsStart + static_cast<int>(kBoundActions)) {
        return Row::Key;
    }
    return row == kRows - 2 ? Row::ResetKeys : Row::Back;
}

// The two columns share line numbers: row 0 is {0, 0} and row 7, the first key, is {1, 0}. "reset
// keys" follows straight after the last action.
OptionsCard::Place OptionsCard::placeOf(int row) const {
    switch (rowKind(row)) {
    case Row::Key:
        return {1, row - kKeyRowsStart};
    case Row::ResetKeys:
        return {1, static_cast<int>(kBoundActions)};
    case Row::Back:
        // Level with "reset keys", at the foot of the settings.
        return {0, static_cast<int>(kBoundActions)};
    default:
        return {0, row};
    }
}

sf::Vector2f OptionsCard::rowAt(int row) const {
    const Place place = placeOf(row);
    // Row 8, the second key, has place {1, 1} and so stands at x 168, y 46 + 10 = 56.
    return {kColumns[place.column].name, kRowsTop + kRowStep * static_cast<float>(place.line)};
}

// Holds only for a row of kind Key; the order of BoundAction is thus the order of the key rows.
BoundAction OptionsCard::actionOf(int row) const {
    return static_cast<BoundAction>(row - kKeyRowsStart);
}

std::vector<OptionsCard::Line> OptionsCard::lines() const {
    const Preferences& now = keeper_.preferences();
    std::vector<Line> lines;
    // Each pass adds exactly one line, so a line's index is its row number; draw() relies on that.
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
            // The choice's number picks the word, so the word lists must keep the order of their
            // enums.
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

// A wait for a key comes before everything else: Escape ends it, and any other key goes to
// takeKey. That is why arrows, Enter or Backspace neither move the choice nor leave the card
// during a wait.
bool OptionsCard::press(sf::Keyboard::Key key) {
    if (waiting_ && key == sf::Keyboard::Escape) {
        waiting_ = false;
        const BoundAction action = actionOf(selected);
        message = std::string(actionLabel(action)) + " keeps " + keyOf(keeper_.preferences(), action);
        return true;
    }
    if (waiting_) {
        takeKey(key);
        return true;
    }
    switch (key) {
    case sf::Keyboard::Up:
        // Going up from row 0 gives kRows - 1, the "back" row; adding kRows first avoids a
        // negative remainder.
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
            // Set only on a Key row, and `selected` does not move in press() during the wait, so
            // actionOf(selected) stays valid until it ends.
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
            // Enter acts as Right here: a switch flips, a volume rises one step and a three-way
            // choice moves on.
            change(1);
            break;
        }
        break;
    case sf::Keyboard::Escape:
    case sf::Keyboard::Backspace:
        message.clear();
        return false;
    default:
        break;
    }
    return true;
}

// Works on a copy of the preferences and hands the whole copy to the keeper, so one change reaches
// it per press.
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
        // A switch has two states, so Left and Right both flip it and the direction is not used.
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
        // Key, "reset keys" and "back" have nothing to step; the message stays and the keeper is
        // not called.
        return;
    }
    // Compared before the keeper takes the change, since afterwards its preferences would already
    // hold the new volume.
    const bool soundChanged = changed.soundVolume != keeper_.preferences().soundVolume;
    message.clear();
    keeper_.change(changed);
    if (soundChanged && sounds_) {
        // The player hears how loud the game's sounds now are.
        sounds_->playSound(Res::kCastSound);
    }
}

void OptionsCard::takeKey(sf::Keyboard::Key key) {
    // Cleared before the key is judged, so a refused key ends the wait too and the player must
    // press Enter again for another try.
    waiting_ = false;
    const BoundAction action = actionOf(selected);
    Preferences changed = keeper_.preferences();
    // An empty text means the key is accepted; otherwise the text is shown as the message and the
    // bindings stay as they were.
    const std::string refusal = keyRefusal(changed.keys, action, key);
    if (!refusal.empty()) {
        message = refusal;
        return;
    }
    changed.keys[static_cast<std::size_t>(action)] = key;
    keeper_.change(changed);
    message = std::string(actionLabel(action)) + ": " + keyName(key);
}

std::vector<std::string> OptionsCard::helpLines() const {
    const std::string pauseKey = keyOf(keeper_.preferences(), BoundAction::Pause);
    if (waiting_) {
        const BoundAction action = actionOf(selected);
        // The old key can still be named here because the binding is not touched until takeKey
        // accepts a new one.
        return {"Escape: " + std::string(actionLabel(action)) + " keeps " + keyOf(keeper_.preferences(), action),
                "F11 and M cannot be an action's key"};
    }
    return {"Up/Down: choose   Left/Right: change   Enter: set",
            "Escape or Backspace: back   " + pauseKey + ": play on   M: mute   F11: full screen",
            "pad: stick or cross moves, A sets, B back, Start plays on"};
}

void OptionsCard::draw(sf::RenderTarget& target, const sf::Font& font) const {
    const CardPen pen(target, font);
    pen.panel(kPanel);
    pen.centred("options", kTitleSize, kTitleTop, kPlain);
    const std::vector<Line> rows = lines();
    for (int row = 0; row < kRows; ++row) {
        const sf::Color colour = row == selected ? kChosen : kPlain;
        const Column& column = kColumns[placeOf(row).column];
        const float top = rowAt(row).y;
        // The mark stands 8 to the left of the name, at x 10 or 160, so names do not shift as the
        // choice moves.
        if (row == selected) {
            pen.text(">", kRowSize, {column.name - 8.f, top}, colour);
        }
        pen.text(rows[row].name, kRowSize, {column.name, top}, colour);
        pen.text(rows[row].value, kRowSize, {column.value, top}, colour);
    }
    if (!message.empty()) {
        pen.centred(message, kRowSize, kMessageTop, kChosen);
    }
    const std::vector<std::string> help = helpLines();
    for (std::size_t i = 0; i < help.size(); ++i) {
        // Up to three lines, at 164, 174 and 184, fit above the panel's lower edge at 197.
        pen.centred(help[i], kRowSize, kHelpTop + kHelpStep * static_cast<float>(i), kHelp);
    }
}

} // namespace Torv
