// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The release as someone else would make it: the last commit cloned twice, into two
// folders of different names and depths, built and packed the way the README says,
// the second a minute later, in another time zone, with another umask and with its
// build folder outside the checkout. Both packages must be the same bytes; Debian's own checks (lintian,
// hardening-check) and the REUSE checker must find no fault in them.
//
// The clones hold the last commit only: changes not yet committed are not tested.
#include "packaging/installed_game.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

namespace Torv::Test {
namespace {

namespace fs = std::filesystem;

struct Build {
    fs::path checkout;
    fs::path buildDir;
    std::string deb;
    std::string log;
};

// Clones the commit into `checkout`, builds the game in `buildDir` and packs it in
// `output`, with `environment` (shell commands such as exports) before every step.
Build buildPackage(const std::string& commit, const fs::path& checkout, const fs::path& buildDir,
                   const fs::path& output, const std::string& environment) {
    Build build{checkout, buildDir, {}, {}};
    const std::string cmake = shellQuote(env("OSTRAVEL_CMAKE"));
    const std::vector<std::string> steps{
        "git clone -q --no-local " + shellQuote(sourceDir()) + " " + shellQuote(checkout.string()),
        "git -C " + shellQuote(checkout.string()) + " checkout -q --detach " + commit,
        cmake + " -S " + shellQuote(checkout.string()) + " -B " + shellQuote(buildDir.string()) +
            " -DCMAKE_BUILD_TYPE=Release -DOSTRAVEL_TESTS=OFF",
        cmake + " --build " + shellQuote(buildDir.string()) + " -j2 --target ostravel",
        "cd " + shellQuote(buildDir.string()) + " && " + shellQuote(env("OSTRAVEL_CPACK")) + " -G DEB -B " +
            shellQuote(output.string()),
    };
    for (const auto& step : steps) {
        const CommandResult result = runCommand("{ " + environment + step + "; }");
        build.log += "$ " + step + "\n" + result.output;
        if (result.status != 0)
            return build;
    }
    for (const auto& entry : fs::directory_iterator(output))
        if (entry.path().extension() == ".deb")
            build.deb = entry.path().string();
    return build;
}

struct Release {
    std::string skipReason;
    std::unique_ptr<TempDir> first;
    std::unique_ptr<TempDir> second;
    Build a;
    Build b;
    std::unique_ptr<TempDir> unpacked; // the first package's files
};

Release& release() {
    static Release instance;
    return instance;
}

class ReleaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Release& r = release();
        const CommandResult head = runCommand("git -C " + shellQuote(sourceDir()) + " rev-parse --verify HEAD");
        if (sourceDir().empty() || head.status != 0) {
            r.skipReason = "the source tree is not a git checkout, so there is no commit to build";
            return;
        }
        const std::string commit = head.output.substr(0, head.output.find('\n'));
        r.first = std::make_unique<TempDir>();
        r.second = std::make_unique<TempDir>();
        const fs::path one = r.first->path();
        const fs::path two = fs::path(r.second->path()) / "elsewhere" / "deeper";
        fs::create_directories(two);
        r.a = buildPackage(commit, one / "ostravel", one / "ostravel" / "build", one / "out", "");
        r.b = buildPackage(commit, two / "src", two / "objects", two / "packages",
                           "umask 0002; export TZ=Pacific/Kiritimati LC_ALL=C; ");
        if (!r.a.deb.empty()) {
            r.unpacked = std::make_unique<TempDir>();
            runCommand("dpkg-deb -x " + shellQuote(r.a.deb) + " " + shellQuote(r.unpacked->path()));
        }
    }
    void TearDown() override {
        release().unpacked.reset();
        release().first.reset();
        release().second.reset();
    }
};

const ::testing::Environment* const kReleaseEnvironment = ::testing::AddGlobalTestEnvironment(new ReleaseEnvironment);

class ReleasePackage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!release().skipReason.empty())
            GTEST_SKIP() << release().skipReason;
        ASSERT_FALSE(release().a.deb.empty()) << "the first build made no package:\n" << release().a.log;
    }
    static const Build& first() { return release().a; }
    static fs::path unpacked() { return release().unpacked->path(); }
};

TEST_F(ReleasePackage, TwoBuildsGiveTheSameBytes) {
    ASSERT_FALSE(release().b.deb.empty()) << "the second build made no package:\n" << release().b.log;
    EXPECT_EQ(fs::path(first().deb).filename(), fs::path(release().b.deb).filename());
    const CommandResult packages = runCommand("cmp " + shellQuote(first().deb) + " " + shellQuote(release().b.deb));
    EXPECT_EQ(packages.status, 0) << packages.output;
    // The executable as the linker left it, before the package stripped it.
    const CommandResult games = runCommand("cmp " + shellQuote((first().buildDir / "ostravel").string()) + " " +
                                           shellQuote((release().b.buildDir / "ostravel").string()));
    EXPECT_EQ(games.status, 0) << games.output;
}

TEST_F(ReleasePackage, LintianFindsNoErrorOrWarning) {
    const CommandResult lintian = runCommand("lintian --pedantic " + shellQuote(first().deb));
    std::istringstream lines(lintian.output);
    std::string line, faults;
    while (std::getline(lines, line))
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0)
            faults += line + "\n";
    EXPECT_EQ(faults, "") << lintian.output;
    EXPECT_NE(lintian.status, 127) << "lintian is not installed (scripts/install-deps.sh --tests)";
}

TEST_F(ReleasePackage, GameIsHardened) {
    const fs::path game = unpacked() / "usr/games/ostravel";
    ASSERT_TRUE(fs::is_regular_file(game)) << "no usr/games/ostravel in " << first().deb;
    // Control-flow protection is left out of the check: the game is compiled with it,
    // but Debian 12's C start files are not, so the linker cannot mark any program
    // built on it as protected. Stack clash protection is "unknown" when, as here, no
    // function has a frame big enough to need probing; hardening-check passes that.
    const CommandResult check = runCommand("hardening-check --nocfprotection " + shellQuote(game.string()));
    EXPECT_EQ(check.status, 0) << check.output;
    for (const char* feature : {"Position Independent Executable", "Stack protected", "Fortify Source functions",
                                "Read-only relocations", "Immediate binding"})
        EXPECT_TRUE(std::regex_search(check.output, std::regex(std::string(" ") + feature + ": yes")))
            << feature << " is missing:\n"
            << check.output;
}

TEST_F(ReleasePackage, GameLivesInUsrGamesWhereTheMenuStartsIt) {
    EXPECT_TRUE(fs::is_regular_file(unpacked() / "usr/games/ostravel"));
    EXPECT_FALSE(fs::exists(unpacked() / "usr/bin")) << "Debian keeps games in /usr/games only";
    const std::string entry = (unpacked() / "usr/share/applications" / (std::string(kAppId) + ".desktop")).string();
    EXPECT_EQ(desktopEntryValue(entry, "Exec"), "/usr/games/ostravel");
}

TEST_F(ReleasePackage, ReuseLintPassesOnTheCheckout) {
    const CommandResult lint = runCommand("reuse --root " + shellQuote(first().checkout.string()) + " lint");
    EXPECT_EQ(lint.status, 0) << lint.output;
}

TEST_F(ReleasePackage, CopyrightFileAgreesWithTheReuseData) {
    const fs::path copyright = unpacked() / "usr/share/doc/ostravel/copyright";
    ASSERT_TRUE(fs::is_regular_file(copyright));
    const CommandResult check = runCommand(
        "/usr/bin/python3 " + shellQuote((first().checkout / "tests/packaging/copyright_agrees.py").string()) + " " +
        shellQuote(copyright.string()) + " " + shellQuote(first().checkout.string()));
    EXPECT_EQ(check.status, 0) << check.output;
}

} // namespace
} // namespace Torv::Test
