// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file, `$XDG_CONFIG_HOME/ostravel/settings.ini`: one `name = value` a
// line, `#` comments, read with inih. A player may edit it by hand, so it is read as a
// file from anyone: bounded, regular files only; a line it cannot take is named in one
// warning and leaves its setting as it was at first. The entry reads it before the
// window opens; the SettingsKeeper writes it.
#include "window/preferences.h"

#include <string>
#include <string_view>
#include <vector>

namespace Torv {

// The longest line a settings file may have, in bytes, and the most lines.
constexpr std::size_t kMaxSettingsLine = 190;
constexpr int kMaxSettingsLines = 1000;

// $XDG_CONFIG_HOME/ostravel/settings.ini, or $HOME/.config/ostravel/settings.ini when
// XDG_CONFIG_HOME is unset, empty or not absolute; empty when HOME is no absolute path
// either. Either argument may be null.
std::string settingsPath(const char* configHome, const char* home);
// The same from this process's environment.
std::string settingsPath();

struct SettingsReading {
    Preferences preferences;
    // One line each, without the program's name: "NAME: line 3: there is no setting ...".
    std::vector<std::string> warnings;
};

// The settings in `text`; `name` names the file in the warnings.
SettingsReading parseSettings(std::string_view text, const std::string& name);

// The settings in the file at `path`. No file there gives the defaults, silently; a
// file that cannot be read at all (a folder, a named pipe, binary data, a line past
// kMaxSettingsLine) gives the defaults and one warning.
SettingsReading readSettingsFile(const std::string& path);

// The whole file for `preferences`, as the game writes it.
std::string settingsText(const Preferences& preferences);

} // namespace Torv
