// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file the game keeps for the player (the settings, and any other it writes anew)
// that the game could not read is never written over: it is moved aside under a free
// name beside it first, so the player finds it as it was. The settings keeper uses it.
#include <string>

namespace Torv {

// Renames what is at `path` (a file, a folder, a named pipe: anything but a link) to
// PATH.SUFFIX, or PATH.SUFFIX-2, PATH.SUFFIX-3 and so on where that is taken; nothing
// that is there is ever replaced. Returns the new name, or an empty string when
// nothing is at `path`. Throws std::runtime_error ("cannot move PATH aside: the
// reason") when it cannot, a link at `path` included.
std::string setAside(const std::string& path, const std::string& suffix);

} // namespace Torv
