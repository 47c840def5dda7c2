// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C, a terminal hang-up or a polite kill ask the game to quit: the handlers only
// note the signal, and the window's loops close the window when they see it, so the
// normal shutdown runs and the temporary music file is deleted.

namespace Torv {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP; they only note the signal.
void installShutdownSignals();

// Whether one of those signals has arrived since the handlers were installed.
bool shutdownRequested();
// The last of those signals that arrived, or 0.
int shutdownSignal();

} // namespace Torv
