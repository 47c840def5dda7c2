// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game checks about the machine before it opens anything, so a missing
// display or sound card gives a plain message or a silent game instead of an abort.
#include <string>

namespace Torv {

// Empty when an X display can be opened; otherwise a one-line explanation.
std::string displayProblem();

// Without any sound output, OpenAL's default back ends fail over and over on the
// music thread, flooding standard error. When no output is found (and the player has
// not chosen an OpenAL driver), choose OpenAL's silent null back end instead.
void chooseAudioOutput();

// Whether this machine appears to have a sound output at all.
bool hasSoundOutput();

} // namespace Torv
