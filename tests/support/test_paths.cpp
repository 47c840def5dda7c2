// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>

namespace Torv::Test {

// Reads the tests' settings from the environment; without them, binDir() and outputDir() fall back
// to paths relative to the working directory.
std::string binDir() {
    const char* dir = std::getenv("OSTRAVEL_BIN_DIR");
    return dir ? dir : ".";
}

std::string sourceDir() {
    return env("OSTRAVEL_SOURCE_DIR");
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string outputDir() {
    const char* env = std::getenv("OSTRAVEL_TEST_OUTPUT");
    const std::string dir = env ? env : "test-output";
    // A directory that already exists is no error; one that cannot be created throws.
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace Torv::Test
