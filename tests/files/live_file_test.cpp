// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a file another program is writing: a checker on a descriptor open only for
// reading sees a marked file as live, also where an exclusive lock needs a descriptor
// open for writing (as on NFS); two writers each hold their own file and never the same
// one; a writer waits out a checker's look; and where the file system keeps no locks,
// nothing is taken for free: a recent file is spared, an old one goes.
#include "files/live_file.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace Torv;

// NFS takes an exclusive lock only on a descriptor open for writing.
int nfsLock(int fd, int operation) {
    if ((operation & LOCK_EX) != 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

// A file system that keeps no locks at all.
int noLocks(int, int) {
    errno = ENOLCK;
    return -1;
}

class LiveFile : public ::testing::Test {
protected:
    ~LiveFile() override { setLockCall(nullptr); }

    // A new file open for writing, as the recording writer opens its own.
    int write(const std::string& name) {
        const std::string path = dir.path() + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path;
        return fd;
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    Torv::Test::TempDir dir;
};

TEST_F(LiveFile, AWritersFileIsLiveToACheckerOnAReadOnlyDescriptor) {
    for (const LockCall call : {LockCall(::flock), LockCall(nfsLock)}) {
        setLockCall(call);
        const std::string name = call == nfsLock ? "nfs.rec" : "local.rec";
        const int fd = write(name);
        ASSERT_EQ(markLive(fd), LiveMark::Held);
        EXPECT_EQ(liveState(path(name)), LiveState::Live);
        EXPECT_TRUE(isLive(path(name)));
        EXPECT_FALSE(removeUnlessLive(path(name), 0));
        ::close(fd);
        // The writer gone, the file is free and the clean-up may take it.
        EXPECT_EQ(liveState(path(name)), LiveState::Free);
        EXPECT_TRUE(removeUnlessLive(path(name)));
        EXPECT_FALSE(::access(path(name).c_str(), F_OK) == 0);
    }
}

TEST_F(LiveFile, TwoWritersHoldTheirOwnFilesAndNeverTheSameOne) {
    const int first = write("first.rec");
    const int second = write("second.rec");
    EXPECT_EQ(markLive(first), LiveMark::Held);
    EXPECT_EQ(markLive(second), LiveMark::Held);
    EXPECT_TRUE(isLive(path("first.rec")));
    EXPECT_TRUE(isLive(path("second.rec")));
    // A second writer of the same file is told that another holds it.
    const int again = ::open(path("first.rec").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(again, 0);
    EXPECT_EQ(markLive(again), LiveMark::HeldElsewhere);
    ::close(again);
    ::close(first);
    ::close(second);
}

TEST_F(LiveFile, AWriterWaitsOutACheckersLook) {
    const int fd = write("run.rec");
    const int checker = ::open(path("run.rec").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(checker, 0);
    ASSERT_EQ(::flock(checker, LOCK_SH | LOCK_NB), 0);
    std::thread done([checker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(checker);
    });
    EXPECT_EQ(markLive(fd), LiveMark::Held);
    done.join();
    EXPECT_TRUE(isLive(path("run.rec")));
    ::close(fd);
}

TEST_F(LiveFile, WithoutLocksARecentFileIsSparedAndAnOldOneGoes) {
    setLockCall(noLocks);
    const int fd = write("recent.rec");
    EXPECT_EQ(markLive(fd), LiveMark::NoLocks);
    ::close(fd);
    std::ofstream(path("old.rec")) << "old\n";
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("old.rec").c_str(), longAgo, 0), 0);
    EXPECT_EQ(liveState(path("recent.rec")), LiveState::Unknown);
    EXPECT_FALSE(isLive(path("recent.rec")));

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t hourAgo = (static_cast<std::int64_t>(now.tv_sec) - 3600) * 1000000000LL;
    EXPECT_FALSE(removeUnlessLive(path("recent.rec"), hourAgo));
    EXPECT_TRUE(::access(path("recent.rec").c_str(), F_OK) == 0);
    EXPECT_TRUE(removeUnlessLive(path("old.rec"), hourAgo));
    EXPECT_FALSE(::access(path("old.rec").c_str(), F_OK) == 0);
    // Without a time to spare by, nothing is taken for free.
    EXPECT_FALSE(removeUnlessLive(path("recent.rec")));
}

} // namespace
