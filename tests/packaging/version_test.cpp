// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One version for the whole release: the one in the top-level CMakeLists.txt. The game
// prints it (the build passes it in), and the changelog, the software-centre
// description and the manual page, written by hand, must name it as their newest.
// The package takes it from CMake too; the package test checks its Version field.
#include "support/processes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace Torv::Test {
namespace {

// The first match of `pattern`'s first group in the source file `path`, or "".
std::string firstMatch(const std::string& path, const std::string& pattern) {
    std::ifstream in(sourceDir() + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    std::smatch match;
    return std::regex_search(content, match, std::regex(pattern)) ? match[1].str() : "";
}

std::string projectVersion() {
    return firstMatch("CMakeLists.txt", R"(project\(\s*Ostravel\s+VERSION\s+([0-9][0-9.]*)\s)");
}

struct VersionPlace {
    const char* path;
    const char* pattern;
};

void PrintTo(const VersionPlace& place, std::ostream* out) {
    *out << place.path;
}

class VersionIn : public ::testing::TestWithParam<VersionPlace> {};

TEST_P(VersionIn, IsTheProjectVersion) {
    ASSERT_FALSE(sourceDir().empty()) << "OSTRAVEL_SOURCE_DIR is not set";
    const std::string version = projectVersion();
    ASSERT_FALSE(version.empty()) << "no project(Ostravel VERSION ...) in CMakeLists.txt";
    EXPECT_EQ(firstMatch(GetParam().path, GetParam().pattern), version) << "in " << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Release, VersionIn,
                         ::testing::Values(VersionPlace{"packaging/changelog", R"(^ostravel \(([^)]+)\) )"},
                                           VersionPlace{"packaging/io.github.ostravel.Ostravel.metainfo.xml",
                                                        R"re(<release\s+version="([^"]+)")re"},
                                           VersionPlace{"packaging/ostravel.6",
                                                        R"re(\n\.TH OSTRAVEL 6 \S+ "Ostravel ([^"]+)")re"}));

TEST(GameVersion, IsTheProjectVersion) {
    ASSERT_FALSE(sourceDir().empty()) << "OSTRAVEL_SOURCE_DIR is not set";
    const CommandResult shown = runCommand(shellQuote(binDir() + "/ostravel") + " --version");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.output, "ostravel " + projectVersion() + "\n");
}

} // namespace
} // namespace Torv::Test
