// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks shared by the install test and the Debian package test: running shell
// commands, reading the installed desktop files, and playing the installed game the
// way the desktop menu starts it, on the X display the test runs on.
#include "support/processes.h"

#include <string>
#include <vector>

namespace Torv::Test {

std::string readFile(const std::string& path);

// The value of `key` in the [Desktop Entry] group of a desktop file, or "".
std::string desktopEntryValue(const std::string& desktopFile, const std::string& key);

// Width and height from a PNG file's header; {0, 0} when the file is not a PNG.
struct PixelSize {
    unsigned width = 0;
    unsigned height = 0;
};
PixelSize pngSize(const std::string& path);

// The file that the resource script files under `id`, as a path in the source tree.
std::string assetPath(int id);

// Every size at which the application icon is installed in the hicolor theme.
const std::vector<unsigned>& iconSizes();
inline constexpr const char* kAppId = "io.github.ostravel.Ostravel";

// Starts the game with the Exec line of `desktopFile`, looked up in `binDir` first, from
// an empty working directory and with a private TMPDIR; then checks, with GoogleTest
// expectations, that the title card shows, that the window carries its class and icon,
// that only the music file is written, that a key release (not its press) passes the
// card, and that Escape ends the game with status 0 leaving both directories empty.
// `artefactName` prefixes the screenshots saved on failure.
void expectInstalledGamePlays(const std::string& desktopFile, const std::string& binDir,
                              const std::string& artefactName);

} // namespace Torv::Test
