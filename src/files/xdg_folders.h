// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own folders as the desktop names them (XDG base directories and user
// directories): where the settings, the kept runs, and what else the game keeps for
// the player go. Each is looked up from values given (the environment's, or a test's)
// with the fallback the desktop's rules give; a value that is no absolute path counts
// as unset.
#include <cstddef>
#include <string>

namespace Torv {

// `value` (an XDG_*_HOME) when it is an absolute path, else $HOME/`underHome`; empty
// when HOME is no absolute path either. Either value may be null. Normalised
// ("/a//b/" reads "/a/b").
std::string xdgFolder(const char* value, const char* home, const char* underHome);

// $XDG_CONFIG_HOME, or ~/.config.
std::string xdgConfigHome(const char* configHome, const char* home);
std::string xdgConfigHome();
// $XDG_STATE_HOME, or ~/.local/state.
std::string xdgStateHome(const char* stateHome, const char* home);
std::string xdgStateHome();

// How much of user-dirs.dirs is read: the desktop writes a dozen short lines.
constexpr std::size_t kMostUserDirsLine = 4096;
constexpr int kMostUserDirsLines = 1000;

// The value of XDG_VIDEOS_DIR in the text of a user-dirs.dirs ("$HOME/Videos" or an
// absolute path in double quotes, with \-escapes; the last such line counts), with
// $HOME put in; empty when no line sets it as the desktop writes it, or it names a
// control character, or HOME is needed and no absolute path.
std::string userVideosDir(const std::string& userDirs, const char* home);

// The player's videos folder: XDG_VIDEOS_DIR from `configHome`/user-dirs.dirs (a
// regular file, read only as far as the bounds above), else ~/Videos; empty when HOME
// is no absolute path and the file names no absolute folder.
std::string videosFolder(const std::string& configHome, const char* home);
std::string videosFolder();

} // namespace Torv
