// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` into a staging prefix: every file lands in its GNU directory, the
// desktop files pass the freedesktop validators, and the installed game plays from
// a directory far from the source tree.
#include "packaging/installed_game.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>

namespace Torv::Test {
namespace {

namespace fs = std::filesystem;

// Installed once for the whole program into a staging prefix removed at the end.
struct Staging {
    std::unique_ptr<TempDir> prefix;
    CommandResult install;
};

Staging& staging() {
    static Staging instance;
    return instance;
}

class StagingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Staging& s = staging();
        s.prefix = std::make_unique<TempDir>();
        s.install = runCommand(shellQuote(env("OSTRAVEL_CMAKE")) + " --install " + shellQuote(env("OSTRAVEL_BIN_DIR")) +
                               " --prefix " + shellQuote(s.prefix->path()));
    }
    void TearDown() override { staging().prefix.reset(); }
};

const ::testing::Environment* const kStagingEnvironment = ::testing::AddGlobalTestEnvironment(new StagingEnvironment);

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(staging().install.status, 0) << "cmake --install failed:\n" << staging().install.output;
    }

    static fs::path prefix() { return staging().prefix->path(); }
    static std::string desktopFile() {
        return (prefix() / "share/applications" / (std::string(kAppId) + ".desktop")).string();
    }
    static std::string metainfoFile() {
        return (prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")).string();
    }
};

TEST_F(InstalledTree, EveryFileLandsInItsGnuDirectory) {
    const std::vector<std::string> expected{
        "bin/ostravel",
        "share/applications/io.github.ostravel.Ostravel.desktop",
        "share/metainfo/io.github.ostravel.Ostravel.metainfo.xml",
        "share/man/man6/ostravel.6.gz",
        "share/doc/ostravel/CREDITS",
        "share/doc/ostravel/copyright",
        "share/doc/ostravel/changelog.gz",
    };
    for (const auto& file : expected)
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file << " is not installed";
    const auto permissions = fs::status(prefix() / "bin/ostravel").permissions();
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << "the game is not executable by everyone";
}

TEST_F(InstalledTree, InstallsNothingButTheGameAndItsDesktopFiles) {
    // The tools and the tests are for developers; a player's prefix gets the game alone.
    for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), prefix()).string();
        EXPECT_TRUE(std::regex_match(relative, std::regex(R"((bin/ostravel|share/(applications|metainfo|man/man6|)"
                                                          R"(icons/hicolor/\d+x\d+/apps|doc/ostravel)/.+))")))
            << "unexpected file installed: " << relative;
    }
}

TEST_F(InstalledTree, CreditsAreTheRepositorysCredits) {
    ASSERT_FALSE(sourceDir().empty()) << "OSTRAVEL_SOURCE_DIR is not set";
    EXPECT_EQ(readFile((prefix() / "share/doc/ostravel/CREDITS").string()),
              readFile((fs::path(sourceDir()) / "assets/CREDITS").string()));
}

TEST_F(InstalledTree, FontLicenceTravelsWithTheGame) {
    // The font is inside the executable; its licence (SIL OFL) asks for a copy beside it.
    bool found = false;
    for (const auto& entry : fs::directory_iterator(prefix() / "share/doc/ostravel"))
        found = found || readFile(entry.path().string()).find("Open Font License") != std::string::npos;
    EXPECT_TRUE(found) << "no file in share/doc/ostravel holds the font's licence";
}

class InstalledIcon : public InstalledTree, public ::testing::WithParamInterface<unsigned> {};

TEST_P(InstalledIcon, IsAPngOfItsThemeSize) {
    const unsigned size = GetParam();
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = prefix() / "share/icons/hicolor" / dir / "apps" / (std::string(kAppId) + ".png");
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon << " is not installed";
    const PixelSize pixels = pngSize(icon.string());
    EXPECT_EQ(pixels.width, size);
    EXPECT_EQ(pixels.height, size);
}

INSTANTIATE_TEST_SUITE_P(Hicolor, InstalledIcon, ::testing::ValuesIn(iconSizes()));

TEST_F(InstalledTree, DesktopEntryPassesDesktopFileValidate) {
    const CommandResult result = runCommand("desktop-file-validate " + shellQuote(desktopFile()));
    EXPECT_EQ(result.status, 0) << result.output;
    // Hints are printed but do not fail the validator; a clean entry has none.
    EXPECT_EQ(result.output, "");
}

TEST_F(InstalledTree, DesktopEntryPointsAtTheInstalledGameAndIcon) {
    EXPECT_EQ(desktopEntryValue(desktopFile(), "Categories"), "Game;ActionGame;");
    const std::string exec = desktopEntryValue(desktopFile(), "Exec");
    EXPECT_TRUE(fs::is_regular_file(prefix() / "bin" / exec.substr(0, exec.find(' '))))
        << "Exec=" << exec << " names no installed program";
    EXPECT_EQ(desktopEntryValue(desktopFile(), "Icon"), kAppId) << "the icon is named after the application id";
}

TEST_F(InstalledTree, MetainfoPassesAppstreamValidate) {
    const CommandResult result = runCommand("appstreamcli validate --no-net " + shellQuote(metainfoFile()));
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(InstalledTree, MetainfoLaunchesTheInstalledDesktopEntry) {
    const std::string metainfo = readFile(metainfoFile());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(metainfo, match, std::regex(R"(<launchable type="desktop-id">([^<]+)<)")));
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/applications" / match[1].str()))
        << match[1] << " is not an installed desktop entry";
    ASSERT_TRUE(std::regex_search(metainfo, match, std::regex(R"(<id>([^<]+)</id>)")));
    EXPECT_EQ(match[1].str(), kAppId);
}

TEST_F(InstalledTree, MetainfoNewestReleaseIsTheBuiltVersion) {
    // Software centres show this as the version; a release bump must add it here too.
    std::smatch match;
    const std::string metainfo = readFile(metainfoFile());
    ASSERT_TRUE(std::regex_search(metainfo, match, std::regex(R"re(<release\s+version="([^"]+)")re")));
    EXPECT_EQ(match[1].str(), OSTRAVEL_VERSION);
}

TEST_F(InstalledTree, ManPageRendersWithoutWarnings) {
    const std::string page = (prefix() / "share/man/man6/ostravel.6.gz").string();
    // groff's warnings go to standard error, which runCommand keeps with the page.
    const CommandResult result = runCommand("gzip -dc " + shellQuote(page) + " | groff -man -Tutf8 -ww -z");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "") << "groff warns about the manual page";
    // Plain text, without the overstrikes that make bold and underline on a terminal.
    const CommandResult shown = runCommand("gzip -dc " + shellQuote(page) + " | groff -man -Tutf8 -P-cbou");
    EXPECT_EQ(shown.status, 0) << shown.output;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "CONTROLS", "FILES", "EXIT STATUS"})
        EXPECT_NE(shown.output.find(std::string("\n") + section + "\n"), std::string::npos)
            << "the manual page has no " << section << " section";
}

TEST_F(InstalledTree, InstalledGamePlaysFromOutsideTheSourceTree) {
    expectInstalledGamePlays(desktopFile(), (prefix() / "bin").string(), "install");
}

} // namespace
} // namespace Torv::Test
