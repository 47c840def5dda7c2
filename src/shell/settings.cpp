// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings.h"

#include "files/bounded_line_reader.h"
#include "files/ini_reading.h"
#include "files/kept_lines.h"
#include "files/outside_file.h"
#include "files/xdg_folders.h"
#include "platform/quoted_text.h"
#include "window/key_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Torv {

namespace {

namespace fs = std::filesystem;

constexpr char kKeyPrefix[] = "key.";
constexpr char kDefaultsFollow[] = "; the game plays with the default settings";

std::string lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string inQuotes(const std::string& text) {
    return "'" + quotedText(text) + "'";
}

std::optional<int> wholeNumber(const std::string& text, int least, int most) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int number = std::stoi(text);
    if (number < least || number > most) {
        return std::nullopt;
    }
    return number;
}

std::optional<bool> truth(const std::string& text) {
    const std::string word = lowered(text);
    if (word == "true" || word == "yes" || word == "on" || word == "1") {
        return true;
    }
    if (word == "false" || word == "no" || word == "off" || word == "0") {
        return false;
    }
    return std::nullopt;
}

const char* truthText(bool value) {
    return value ? "true" : "false";
}

// The settings other than the keys: the name, what it takes (for the warning), and how
// a value goes into the preferences and comes out of them.
struct Setting {
    const char* name;
    const char* takes;
    bool (*take)(Preferences& values, const std::string& value);
    std::string (*value)(const Preferences& values);
};

template <int Preferences::*Field> bool takeVolume(Preferences& values, const std::string& text) {
    const auto volume = wholeNumber(text, 0, Preferences::kLoudest);
    if (volume) {
        values.*Field = *volume;
    }
    return volume.has_value();
}

template <int Preferences::*Field> std::string volumeText(const Preferences& values) {
    return std::to_string(values.*Field);
}

template <bool Preferences::*Field> bool takeTruth(Preferences& values, const std::string& text) {
    const auto value = truth(text);
    if (value) {
        values.*Field = *value;
    }
    return value.has_value();
}

template <bool Preferences::*Field> std::string truthOf(const Preferences& values) {
    return truthText(values.*Field);
}

// A setting that takes one of a few words, the first of them the choice's first value.
template <typename Choice, Choice Preferences::*Field> struct Words {
    static const std::array<const char*, 3> names;

    static bool take(Preferences& values, const std::string& text) {
        const std::string word = lowered(text);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (word == names[i]) {
                values.*Field = static_cast<Choice>(i);
                return true;
            }
        }
        return false;
    }
    static std::string text(const Preferences& values) { return names[static_cast<std::size_t>(values.*Field)]; }
};

template <>
const std::array<const char*, 3> Words<PictureChoice, &Preferences::picture>::names = {"auto", "sharp", "fast"};
template <> const std::array<const char*, 3> Words<VsyncChoice, &Preferences::vsync>::names = {"auto", "on", "off"};
using PictureWords = Words<PictureChoice, &Preferences::picture>;
using VsyncWords = Words<VsyncChoice, &Preferences::vsync>;

template <unsigned sf::Vector2u::*Side, unsigned Least, unsigned Most>
bool takeSide(Preferences& values, const std::string& text) {
    const auto side = wholeNumber(text, static_cast<int>(Least), static_cast<int>(Most));
    if (side) {
        values.windowSize.*Side = static_cast<unsigned>(*side);
    }
    return side.has_value();
}

template <unsigned sf::Vector2u::*Side> std::string sideText(const Preferences& values) {
    return std::to_string(values.windowSize.*Side);
}

const Setting kSettings[] = {
    {"music_volume", "a whole number from 0 to 100", takeVolume<&Preferences::musicVolume>,
     volumeText<&Preferences::musicVolume>},
    {"sound_volume", "a whole number from 0 to 100", takeVolume<&Preferences::soundVolume>,
     volumeText<&Preferences::soundVolume>},
    {"muted", "true or false", takeTruth<&Preferences::muted>, truthOf<&Preferences::muted>},
    {"fullscreen", "true or false", takeTruth<&Preferences::fullscreen>, truthOf<&Preferences::fullscreen>},
    {"picture", "auto, sharp or fast", PictureWords::take, PictureWords::text},
    {"vsync", "auto, on or off", VsyncWords::take, VsyncWords::text},
    {"pause_on_focus_loss", "true or false", takeTruth<&Preferences::pauseOnFocusLoss>,
     truthOf<&Preferences::pauseOnFocusLoss>},
    {"window_width", "a whole number of pixels from 320 to 7680",
     takeSide<&sf::Vector2u::x, Preferences::kNarrowest, Preferences::kWidest>, sideText<&sf::Vector2u::x>},
    {"window_height", "a whole number of pixels from 200 to 4320",
     takeSide<&sf::Vector2u::y, Preferences::kShortest, Preferences::kTallest>, sideText<&sf::Vector2u::y>},
};

std::string keySetting(BoundAction action) {
    return kKeyPrefix + std::string(actionSettingName(action));
}

std::optional<BoundAction> actionOfSetting(const std::string& name) {
    for (std::size_t i = 0; i < kBoundActions; ++i) {
        const auto action = static_cast<BoundAction>(i);
        if (name == keySetting(action)) {
            return action;
        }
    }
    return std::nullopt;
}

// A key the file gives an action.
struct GivenKey {
    BoundAction action;
    sf::Keyboard::Key key;
    int line;
};

// One reading of a settings file: every line is a `name = value` of a setting or a
// key, a comment, or blank; a line that cannot be read is left out, and only a file
// none of whose lines can be read is unreadable as a whole.
class Reading : public IniReading {
public:
    Reading(BoundedLineReader& lines, std::string name) : IniReading(lines), name_(std::move(name)) {}

    SettingsReading run();

private:
    std::optional<std::string> nextLine(std::size_t room) override;
    void take(const std::string& section, const std::string& name, const std::string& value) override;
    void passedOver(const std::string& text) override;
    void resolveKeys();

    // A line the reader leaves out: said, and handed to inih as a blank line.
    void leaveOut(const std::string& why);

    const std::string name_;
    Preferences values_;
    std::map<std::string, int> seen_; // setting -> the line that set it
    std::vector<GivenKey> keys_;
    std::string text_;     // every byte read so far
    int readLines_ = 0;    // lines that hold something and could be read
    int leftOutLines_ = 0; // lines that could not be read
};

std::optional<std::string> Reading::nextLine(std::size_t room) {
    std::string line;
    const BoundedLineReader::Result result = readLine(line);
    if (result == BoundedLineReader::Result::End) {
        return std::nullopt;
    }
    const int number = IniReading::line();
    if (result == BoundedLineReader::Result::TooLong) {
        fatal = "line " + std::to_string(number) + " is longer than " + std::to_string(kMaxKeptLine) +
                " bytes, longer than any line of a settings file";
        return std::nullopt;
    }
    if (number > kMaxSettingsLines) {
        fatal = "it has more than " + std::to_string(kMaxSettingsLines) + " lines, more than a settings file has";
        return std::nullopt;
    }
    if (line.find('\0') != std::string::npos) {
        fatal = "line " + std::to_string(number) + " holds a zero byte: this is no text file";
        return std::nullopt;
    }
    text_ += line;
    if (result == BoundedLineReader::Result::Line) {
        text_ += '\n';
    }
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        line.erase(0, 3);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // An indented line is a line of its own, never the rest of the line before.
    line.erase(0, line.find_first_not_of(" \t") == std::string::npos ? line.size() : line.find_first_not_of(" \t"));
    const bool comment = !line.empty() && (line[0] == '#' || line[0] == ';');
    if (std::any_of(line.begin(), line.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\t') || byte == 0x7f;
        })) {
        leaveOut("it holds control characters");
        line.clear();
    } else if (line.size() > kMaxSettingsLine || line.size() + 2 > room) {
        // A long comment is still only a comment.
        if (!comment) {
            leaveOut("it is longer than " + std::to_string(kMaxSettingsLine) + " bytes, longer than any setting");
        }
        line.clear();
    }
    if (!line.empty()) {
        ++readLines_;
    }
    return line;
}

void Reading::leaveOut(const std::string& why) {
    warn(line(), why + "; the line is left out");
    ++leftOutLines_;
}

void Reading::passedOver(const std::string& text) {
    if (text[0] == '[') {
        warn(line(), "the file has no sections: " + inQuotes(text) + " is ignored, the lines under it are not");
        return;
    }
    warn(line(), inQuotes(text) + " is not a setting, which is written as name = value");
}

void Reading::take(const std::string&, const std::string& givenName, const std::string& value) {
    const std::string name = lowered(givenName);
    const auto earlier = seen_.find(name);
    if (earlier != seen_.end()) {
        warn(line(), name + " is set already on line " + std::to_string(earlier->second) + "; this line is ignored");
        return;
    }
    for (const Setting& setting : kSettings) {
        if (name == setting.name) {
            seen_[name] = line();
            if (!setting.take(values_, value)) {
                warn(line(), name + " takes " + setting.takes + ", not " + inQuotes(value) + "; it stays " +
                                 setting.value(values_));
            }
            return;
        }
    }
    if (const auto action = actionOfSetting(name)) {
        seen_[name] = line();
        const auto key = keyNamed(value);
        const sf::Keyboard::Key first = values_.keys[static_cast<std::size_t>(*action)];
        if (!key) {
            warn(line(), name + " takes the name of a key such as E, Space or Numpad8, not " + inQuotes(value) + "; " +
                             actionLabel(*action) + " stays on " + keyName(first));
            return;
        }
        KeyBindings nobody;
        nobody.fill(sf::Keyboard::Unknown);
        const std::string refusal = keyRefusal(nobody, *action, *key);
        if (!refusal.empty()) {
            warn(line(), refusal + "; " + actionLabel(*action) + " stays on " + keyName(first));
            return;
        }
        keys_.push_back({*action, *key, line()});
        return;
    }
    warn(line(), "there is no setting " + inQuotes(givenName) + "; this line is ignored");
}

// The keys the file gives go in where no other action has the same key. Of two
// actions given one key, the later line gives way; a key given away from an action that
// keeps its first key gives way to that action. An action that gives way keeps its
// first key, and so may push another aside in turn: each refusal takes back one line,
// so this ends, at the latest with every action on its first key.
void Reading::resolveKeys() {
    const KeyBindings first = defaultKeys();
    KeyBindings keys = first;
    std::array<int, kBoundActions> lineOf{}; // 0: the action keeps its first key
    for (const GivenKey& given : keys_) {
        keys[static_cast<std::size_t>(given.action)] = given.key;
        lineOf[static_cast<std::size_t>(given.action)] = given.line;
    }
    for (bool clash = true; clash;) {
        clash = false;
        for (std::size_t a = 0; a < kBoundActions && !clash; ++a) {
            for (std::size_t b = a + 1; b < kBoundActions && !clash; ++b) {
                if (keys[a] != keys[b]) {
                    continue;
                }
                clash = true;
                const bool aGivesWay = lineOf[a] != 0 && (lineOf[b] == 0 || lineOf[a] > lineOf[b]);
                const std::size_t loser = aGivesWay ? a : b;
                const std::size_t winner = aGivesWay ? b : a;
                const auto loserAction = static_cast<BoundAction>(loser);
                warn(lineOf[loser], keyName(keys[loser]) + " is already the key of " +
                                        actionLabel(static_cast<BoundAction>(winner)) + "; " +
                                        actionLabel(loserAction) + " stays on " + keyName(first[loser]));
                keys[loser] = first[loser];
                lineOf[loser] = 0;
            }
        }
    }
    values_.keys = keys;
}

SettingsReading Reading::run() {
    parse();
    if (fatal.empty() && leftOutLines_ > 0 && readLines_ == 0) {
        fatal = "no line of it could be read";
    }
    SettingsReading reading;
    if (!fatal.empty()) {
        reading.file = SettingsReading::File::Unreadable;
        reading.warnings.push_back(name_ + ": " + fatal + kDefaultsFollow);
        return reading;
    }
    resolveKeys();
    reading.file = SettingsReading::File::Read;
    reading.preferences = values_;
    reading.text = std::move(text_);
    for (const auto& [name, line] : seen_) {
        reading.settingLines[name] = static_cast<std::size_t>(line - 1);
    }
    reading.warnings = warningLines(name_, kMostSettingsWarnings, " more warnings are not shown");
    return reading;
}

// Every setting's name and its value in `values`, in the order the game writes them.
std::vector<std::pair<std::string, std::string>> settingValues(const Preferences& values) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const Setting& setting : kSettings) {
        named.emplace_back(setting.name, setting.value(values));
    }
    for (std::size_t i = 0; i < kBoundActions; ++i) {
        named.emplace_back(keySetting(static_cast<BoundAction>(i)), keyName(values.keys[i]));
    }
    return named;
}

} // namespace

std::string settingsPath(const char* configHome, const char* home) {
    const std::string base = xdgConfigHome(configHome, home);
    return base.empty() ? std::string() : (fs::path(base) / "ostravel" / "settings.ini").string();
}

std::string settingsPath() {
    return settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

SettingsReading parseSettings(std::string_view text, const std::string& name) {
    BoundedLineReader lines(text, kMaxKeptLine);
    return Reading(lines, name).run();
}

SettingsReading readSettingsFile(const std::string& path) {
    const std::string name = quotedText(path, kPathQuoteLength);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        // No settings yet: the first run, or the player deleted them.
        return {};
    }
    try {
        const OutsideFile file(path);
        BoundedLineReader lines(file.fd(), kMaxKeptLine);
        return Reading(lines, name).run();
    } catch (const std::exception& error) {
        SettingsReading reading;
        reading.file = SettingsReading::File::Unreadable;
        reading.warnings.push_back(error.what() + std::string(kDefaultsFollow));
        return reading;
    }
}

std::string settingsText(const Preferences& preferences) {
    std::ostringstream text;
    text << "# Ostravel's settings. The game rewrites the line of a setting that changes and\n"
            "# keeps every other line as it is; edit them while the game is not running. A key\n"
            "# is named as in the README's list of keys:\n"
            "# A to Z, 0 to 9, Numpad0 to Numpad9, F1 to F15, Space, Enter, Up, LShift, ...\n";
    for (const auto& [name, value] : settingValues(preferences)) {
        text << name << " = " << value << '\n';
    }
    return text.str();
}

std::string keptSettingsText(std::string_view text, const Preferences& wanted) {
    const auto values = settingValues(wanted);
    std::string kept(text);
    // A line rewritten can let another line in that gave way to it before (a key it
    // held): each round makes one more line the game's own, so this ends.
    for (std::size_t round = 0; round <= values.size(); ++round) {
        const SettingsReading read = parseSettings(kept, "");
        if (read.file != SettingsReading::File::Read) {
            break;
        }
        if (read.preferences == wanted) {
            return kept;
        }
        const auto now = settingValues(read.preferences);
        KeptLines lines(kept);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (now[i].second == values[i].second) {
                continue;
            }
            const std::string line = values[i].first + " = " + values[i].second;
            const auto named = read.settingLines.find(values[i].first);
            if (named != read.settingLines.end()) {
                lines.replace(named->second, line);
            } else {
                lines.append(line);
            }
        }
        kept = lines.text();
    }
    return settingsText(wanted);
}

} // namespace Torv
