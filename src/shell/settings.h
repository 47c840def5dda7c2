// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file, `$XDG_CONFIG_HOME/ostravel/settings.ini`: one `name = value` a
// line, `#` comments, read with inih. A player may edit it by hand, so it is read as a
// file from anyone: bounded, regular files only; a line it cannot take is named in one
// warning and left out, every other line stays in force. Written back, it keeps every
// line the player wrote but those of the settings that changed. The entry reads it
// before the window opens; the SettingsKeeper writes it.
#include "window/preferences.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Torv {

// The longest setting a line may hold, in bytes; a longer comment is only a comment.
constexpr std::size_t kMaxSettingsLine = 190;
// The longest line of any kind, and the most lines, that a settings file may have: a
// file past either is no settings file, and is not read at all.
constexpr std::size_t kMaxKeptLine = 4096;
constexpr int kMaxSettingsLines = 1000;
// A file's warnings stop after this many, with one line saying how many more there were.
constexpr std::size_t kMostSettingsWarnings = 10;

// $XDG_CONFIG_HOME/ostravel/settings.ini, or $HOME/.config/ostravel/settings.ini when
// XDG_CONFIG_HOME is unset, empty or not absolute; empty when HOME is no absolute path
// either. Either argument may be null.
std::string settingsPath(const char* configHome, const char* home);
// The same from this process's environment.
std::string settingsPath();

struct SettingsReading {
    enum class File {
        None,       // nothing was there
        Read,       // read, every line of it in `text`
        Unreadable, // there, but not a settings file the game could read at all
    };

    Preferences preferences;
    // One line each, without the program's name: "NAME: line 3: there is no setting ...".
    std::vector<std::string> warnings;
    File file = File::None;
    // The bytes of a file read, for the writer to keep.
    std::string text;
    // Each setting the file names (lower case, as in the file the game writes), and the
    // first line that names it, from 0: the line that a change of it rewrites.
    std::map<std::string, std::size_t> settingLines;
};

// The settings in `text`; `name` names the file in the warnings. A text that cannot be
// read at all (a zero byte, a line past kMaxKeptLine, more than kMaxSettingsLines
// lines, or no line that could be read) gives the defaults and one warning.
SettingsReading parseSettings(std::string_view text, const std::string& name);

// The settings in the file at `path`. No file there gives the defaults, silently; a
// file that cannot be read at all (a folder, a named pipe, or a text as above) gives
// the defaults and one warning.
SettingsReading readSettingsFile(const std::string& path);

// The whole file for `preferences`, as the game writes it where there was none.
std::string settingsText(const Preferences& preferences);

// `text`, a settings file that reads (File::Read), changed to hold `wanted`: the lines
// of the settings that read otherwise are rewritten, and those the file does not name
// added at the end; every other byte stays. Reads back as `wanted`, without a warning
// of its own.
std::string keptSettingsText(std::string_view text, const Preferences& wanted);

} // namespace Torv
