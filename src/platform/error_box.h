// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A blocking message box for the one asset failure the player is shown in a dialog
// (an empty resource). Stores take it as a function so tests can watch for it.
#include <functional>
#include <string>

namespace Torv {

using ErrorBox = std::function<void(const std::string& text, const std::string& caption)>;

// Shows a modal box with an OK button on the X display, when there is one, and
// returns once it is dismissed. Without a display it does nothing.
void showErrorBox(const std::string& text, const std::string& caption);

} // namespace Torv
