// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs an X helper program (xdotool, xwininfo, import, ...) for a test, its output
// captured. Such a program gives up at once when the server refuses its connection, as a
// busy server now and then does; that refusal, and only that, is met by running it again.
#include "support/processes.h"

#include <string>

namespace Torv::Test {

// Runs `command` with /bin/sh. When it fails saying it could not open the display, it did
// nothing yet, so it is run again, every 50 ms for about a second.
CommandResult runXCommand(const std::string& command);

} // namespace Torv::Test
