// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ostravel --export OUT RECORDING: a recorded run made into a video file without a
// window, progress on a terminal and one line at the end. The entry runs it in place
// of the game once the display and the settings are known.
#include "assets/resource_table.h"
#include "platform/error_box.h"
#include "shell/options.h"
#include "window/preferences.h"

namespace Torv {

// 0 when the clip was written; 2 when the command cannot be done (OUT is taken, its
// ending is not a clip's, the recording cannot be read or lacks what was asked); 1
// when it failed part-way; 128 + the signal when one stopped it. Nothing is left of a
// clip that was not finished.
int exportRecording(const ResourceTable& resources, const ErrorBox& box, const RunOptions& options,
                    const Preferences& settings);

} // namespace Torv
