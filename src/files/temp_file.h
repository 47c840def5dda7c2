// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private temporary files for the music stream: a fresh name in the user's temporary
// directory, created exclusively and readable by the user alone (mode 0600).
#include <cstddef>
#include <string>

namespace Torv {

// $TMPDIR when it is set and not empty, else /tmp; no trailing slash.
std::string temporaryDirectory();

// Creates "<dir>/<prefix>XXXXXX" with a unique suffix and writes the bytes to it.
// Returns the path, or an empty string (with the reason in `error`) when the file
// could not be created or written; a half-written file is removed.
std::string writeTemporaryFile(const std::string& dir, const std::string& prefix, const unsigned char* data,
                               std::size_t size, std::string& error);

// Removes a file that writeTemporaryFile made, and forgets it.
void removeTemporaryFile(const std::string& path);

// Removes every file that writeTemporaryFile made and that is still there. For an end
// that skips the destructors (the display went away under the game); it only unlinks
// names and writes nothing, so it may run in any state of the program.
void removeAllTemporaryFiles();

} // namespace Torv
