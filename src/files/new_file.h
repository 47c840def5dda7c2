// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the programs write where a player points them (a recording, screenshots):
// always a new file, so nothing that was there is replaced and no link planted at
// the name is followed; and what a run removes again is only what it created.
#include <functional>
#include <string>

namespace Torv {

// Creates `path` for writing (mode 0644 before the umask). Returns the descriptor, or
// -1 with errno set: EEXIST when anything is at that name already, a link included.
int createNewFile(const std::string& path);

// Writes all of `text` to `fd`, again where the system took only part of it or was
// interrupted; false with errno set when it refuses.
bool writeAll(int fd, const std::string& text);

// Removes `path` if it still names the file that `fd` has open (and not something put
// in its place since).
void removeCreatedFile(const std::string& path, int fd);

// Puts a new file at `path`, made by `write`, which is handed a name of the same
// extension in a private folder beside `path` and says whether it wrote it. When
// `path` is taken, the file goes beside it as NAME-2.EXT, NAME-3.EXT and so on.
// Returns the name it went to; throws std::runtime_error with the reason when it
// cannot be written.
std::string writeNewFile(const std::string& path, const std::function<bool(const std::string&)>& write);

} // namespace Torv
