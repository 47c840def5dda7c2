// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's entry, apart from main() so a test program can run the real game over a
// resource table of its own (a missing, empty or broken asset) and watch it fail.
#include "assets/resource_table.h"
#include "platform/error_box.h"
#include "shell/options.h"

namespace Torv {

// Runs the game and returns the process exit status: 0 after the window was closed,
// 1 after a problem reported on standard error, 2 when the recording cannot be
// created, -1 without shader support.
int ostravelMain(const ResourceTable& resources, const ErrorBox& box = showErrorBox, const RunOptions& options = {});

} // namespace Torv
