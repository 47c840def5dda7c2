// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where tests find the built programs, the source tree and their settings, and where
// they leave images worth looking at.
#include <string>

namespace Torv::Test {

// Directory of the build (OSTRAVEL_BIN_DIR), holding ostravel and the tools.
std::string binDir();
// The source tree (OSTRAVEL_SOURCE_DIR), or "" when the test command did not say.
std::string sourceDir();
// An environment variable's value, or "" when it is not set.
std::string env(const char* name);
// Directory for artefacts: screenshots, diffs (created on demand).
std::string outputDir();

} // namespace Torv::Test
