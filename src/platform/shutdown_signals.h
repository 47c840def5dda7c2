// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C, a terminal hang-up or a polite kill close the game window, so the normal
// shutdown runs and the temporary music file is deleted.
#include <SFML/Window/Window.hpp>

namespace Torv {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP; they only note the signal.
void installShutdownSignals();

// Closes the window if a signal asked to quit. Every loop that polls events calls it.
void closeIfSignalled(sf::Window& window);

} // namespace Torv
