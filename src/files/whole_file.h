// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file the game keeps for the player and writes anew, whole, each time (the
// settings): written under a temporary name in the same folder and renamed over the
// old one, so that a crash or a full disk leaves the old file or the new one, never
// half of either. The settings keeper uses it.
#include <string>

namespace Torv {

// Puts `text` at `path`, making the folders above it (mode 0700) as needed. What is at
// `path` is replaced only when it is a regular file: a link is never written through
// nor replaced. Throws std::runtime_error ("cannot write PATH: the reason") when it
// cannot; nothing of the attempt is left behind then.
void writeWholeFile(const std::string& path, const std::string& text);

} // namespace Torv
