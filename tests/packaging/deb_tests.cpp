// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package: `cpack -G DEB` builds it, it depends on SFML's runtime packages,
// `dpkg -i` (with `apt-get -f install` for what is missing) installs it into /usr, the
// game in /usr/games, and the game it installs plays from the menu entry. This changes the machine, so it runs only as
// root and removes the package again at the end.
#include "packaging/installed_game.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace Torv::Test {
namespace {

namespace fs = std::filesystem;

std::string skipReason() {
    if (geteuid() != 0)
        return "installing a .deb needs root; run this test as root (it is labelled deb)";
    if (runCommand("command -v dpkg && command -v apt-get").status != 0)
        return "dpkg and apt-get are not available: not a Debian machine";
    return {};
}

// Built and installed once for the whole program, removed after the last test.
struct Package {
    std::unique_ptr<TempDir> output;
    CommandResult build;
    CommandResult install;
    std::string deb;
};

Package& package() {
    static Package instance;
    return instance;
}

class PackageEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!skipReason().empty())
            return;
        Package& p = package();
        p.output = std::make_unique<TempDir>();
        p.build = runCommand(shellQuote(env("OSTRAVEL_CPACK")) + " -G DEB --config " +
                             shellQuote(env("OSTRAVEL_BIN_DIR") + "/CPackConfig.cmake") + " -B " +
                             shellQuote(p.output->path()));
        for (const auto& entry : fs::directory_iterator(p.output->path()))
            if (entry.path().extension() == ".deb")
                p.deb = entry.path().string();
        if (p.deb.empty())
            return;
        // dpkg -i leaves the package unconfigured when a dependency is missing;
        // apt-get -f install then fetches it and finishes the configuration.
        p.install = runCommand("DEBIAN_FRONTEND=noninteractive dpkg -i " + shellQuote(p.deb) +
                               " || DEBIAN_FRONTEND=noninteractive apt-get -f install -y");
    }

    void TearDown() override {
        Package& p = package();
        if (!p.deb.empty())
            runCommand("DEBIAN_FRONTEND=noninteractive dpkg --purge ostravel");
        p.output.reset();
    }
};

const ::testing::Environment* const kPackageEnvironment = ::testing::AddGlobalTestEnvironment(new PackageEnvironment);

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason = skipReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        ASSERT_FALSE(package().deb.empty()) << "cpack -G DEB made no package:\n" << package().build.output;
    }

    static const std::string& deb() { return package().deb; }
    static const CommandResult& install() { return package().install; }

    static std::string field(const std::string& name) {
        const CommandResult result = runCommand("dpkg-deb -f " + shellQuote(deb()) + " " + name);
        return result.status == 0 ? result.output : "";
    }
};

TEST_F(DebianPackage, IsNamedAndVersionedAfterTheGame) {
    EXPECT_EQ(field("Package"), "ostravel\n");
    EXPECT_EQ(field("Version"), std::string(OSTRAVEL_VERSION) + "\n");
    EXPECT_EQ(field("Section"), "games\n");
}

class RuntimeLibrary : public DebianPackage, public ::testing::WithParamInterface<const char*> {};

TEST_P(RuntimeLibrary, IsADependency) {
    const std::string depends = ", " + field("Depends");
    EXPECT_NE(depends.find(std::string(", ") + GetParam()), std::string::npos) << "Depends: " << depends.substr(2);
}

// SFML's modules, inih, which reads the settings file, and FFmpeg's libraries, which
// encode and write clips.
INSTANTIATE_TEST_SUITE_P(Libraries, RuntimeLibrary,
                         ::testing::Values("libsfml-graphics2.5", "libsfml-window2.5", "libsfml-audio2.5",
                                           "libsfml-system2.5", "libinih1", "libavcodec59", "libavformat59",
                                           "libswscale6", "libswresample4", "libavutil57"));

TEST_F(DebianPackage, InstallsUnderUsrOnly) {
    const CommandResult contents = runCommand("dpkg-deb --fsys-tarfile " + shellQuote(deb()) + " | tar -t");
    ASSERT_EQ(contents.status, 0) << contents.output;
    std::istringstream lines(contents.output);
    std::string path;
    int files = 0;
    while (std::getline(lines, path)) {
        if (path == "./" || path.back() == '/')
            continue;
        ++files;
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << path << " lies outside /usr";
        EXPECT_EQ(path.find("/usr/local/"), std::string::npos) << path << " is a local path";
    }
    EXPECT_GT(files, 0);
}

TEST_F(DebianPackage, InstallsWithItsDependencies) {
    EXPECT_EQ(install().status, 0) << install().output;
    const CommandResult status = runCommand("dpkg-query -W -f='${Status}' ostravel");
    EXPECT_EQ(status.output, "install ok installed");
}

TEST_F(DebianPackage, InstalledDesktopFilesPassTheValidators) {
    const std::string desktop = std::string("/usr/share/applications/") + kAppId + ".desktop";
    const CommandResult entry = runCommand("desktop-file-validate " + shellQuote(desktop));
    EXPECT_EQ(entry.status, 0) << entry.output;
    EXPECT_EQ(entry.output, "");
    const CommandResult metainfo =
        runCommand(std::string("appstreamcli validate --no-net /usr/share/metainfo/") + kAppId + ".metainfo.xml");
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

TEST_F(DebianPackage, InstalledGamePlays) {
    ASSERT_EQ(install().status, 0) << install().output;
    expectInstalledGamePlays(std::string("/usr/share/applications/") + kAppId + ".desktop", "/usr/games", "deb");
}

} // namespace
} // namespace Torv::Test
