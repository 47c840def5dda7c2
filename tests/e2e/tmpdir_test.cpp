// The music's temporary file against a temporary directory that is missing, read-only
// or full: the game says why on standard error and ends with status 1, leaving nothing
// behind. And two games at once each keep a private file (mode 0600, a name of its own)
// and both clean up.
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

// A small file system of its own mounted on a fresh directory, unmounted on destruction.
// Mounting needs root; `mounted()` is false where it is not allowed.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& options) {
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& path() const { return dir_.path(); }
    std::vector<std::string> entries() const { return dir_.entries(); }

private:
    support::TempDir dir_;
    bool mounted_ = false;
};

std::string ostravel() {
    return support::binDir() + "/ostravel";
}

struct Failure {
    int status;
    std::string err;
};

// Runs the game with TMPDIR=`dir`; it must end by itself.
Failure runWithTmpdir(const std::string& dir) {
    support::GameProcess game(ostravel(), {}, {{"TMPDIR", dir}});
    const auto status = game.waitExit(60s);
    return {status.value_or(-1), game.stderrText()};
}

void expectClearFailure(const Failure& failure, const std::string& dir, const std::string& reason) {
    EXPECT_EQ(failure.status, 1) << failure.err;
    EXPECT_EQ(support::lastLine(failure.err), "ostravel: Could not open file") << failure.err;
    // The line before names the directory and why the file could not be written.
    EXPECT_NE(failure.err.find("ostravel: cannot write the music to a temporary file in " + dir + ": " + reason),
              std::string::npos)
        << failure.err;
}

} // namespace

TEST(TemporaryDirectory, MissingDirectoryIsReportedAndNothingIsCreated) {
    support::TempDir parent;
    const std::string dir = parent.path() + "/gone";
    expectClearFailure(runWithTmpdir(dir), dir, "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_TRUE(parent.entries().empty());
}

TEST(TemporaryDirectory, ReadOnlyDirectoryIsReportedAndLeftEmpty) {
    SmallFileSystem readOnly("ro,size=1m");
    if (!readOnly.mounted() && geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere and mounting is not allowed here";
    support::TempDir plain;
    const std::string dir = readOnly.mounted() ? readOnly.path() : plain.path();
    if (!readOnly.mounted())
        chmod(dir.c_str(), 0500);
    expectClearFailure(runWithTmpdir(dir), dir, readOnly.mounted() ? "Read-only file system" : "Permission denied");
    chmod(dir.c_str(), 0700);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(TemporaryDirectory, FullFileSystemIsReportedAndTheHalfFileRemoved) {
    // 64 KiB holds the start of the 2 MB track and no more.
    SmallFileSystem full("size=64k");
    ASSERT_TRUE(full.mounted() || geteuid() != 0) << "cannot mount a small file system";
    if (full.mounted()) {
        expectClearFailure(runWithTmpdir(full.path()), full.path(), "No space left on device");
        EXPECT_TRUE(full.entries().empty()) << "left: " << full.entries().front();
        return;
    }
    // Without mounting, a file-size limit makes the same short write; the game inherits
    // the limit and ignores the signal that would otherwise stop it.
    support::TempDir dir;
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::optional<support::GameProcess> game;
    game.emplace(ostravel(), std::vector<std::string>{}, std::map<std::string, std::string>{{"TMPDIR", dir.path()}});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    const auto status = game->waitExit(60s);
    expectClearFailure({status.value_or(-1), game->stderrText()}, dir.path(), "File too large");
    EXPECT_TRUE(dir.entries().empty());
}

TEST(TemporaryDirectory, TwoGamesAtOnceEachKeepAPrivateFileAndBothCleanUp) {
    support::TempDir dir;
    support::X11Session x;
    support::GameProcess first(ostravel(), {}, {{"TMPDIR", dir.path()}});
    support::GameProcess second(ostravel(), {}, {{"TMPDIR", dir.path()}});
    ASSERT_TRUE(support::waitUntil([&] { return dir.entries().size() == 2; }, 30s))
        << "files: " << dir.entries().size() << "\n"
        << first.stderrText() << second.stderrText();
    // Both games are up before they are asked to stop.
    ASSERT_TRUE(support::waitUntil(
        [&] { return x.waitForWindow("Ostravel", 0ms).has_value() && first.running() && second.running(); }, 30s));
    const std::vector<std::string> names = dir.entries();
    EXPECT_NE(names[0], names[1]);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(lstat((dir.path() + "/" + name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(name.rfind("KOR", 0), 0u);
    }
    first.signal(SIGTERM);
    second.signal(SIGTERM);
    EXPECT_EQ(first.waitExit(30s).value_or(-1), 0) << first.stderrText();
    EXPECT_EQ(second.waitExit(30s).value_or(-1), 0) << second.stderrText();
    EXPECT_TRUE(dir.entries().empty());
}
