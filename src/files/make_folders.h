// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making the folders the game keeps its files in (the settings', the kept runs'): each
// one missing on the way is made private to the player; one that is there is taken as
// it is.
#include <string>

namespace Torv {

// Makes `folder` and the folders above it as needed, mode 0700 for what it makes.
// Empty when the folder is there; else why not, in plain words: "cannot make the
// folder PATH: the reason" (something other than a folder on the way reads "Not a
// directory").
std::string makeFolders(const std::string& folder);

} // namespace Torv
