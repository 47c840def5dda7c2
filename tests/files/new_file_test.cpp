// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files written where a player points: a new file or none, whatever stands at the
// name (a file, a link to one, a link to nowhere); a file that is taken gets its new
// neighbour; and only what a run created is removed again.
#include "files/new_file.h"

#include "support/processes.h"
#include "support/program_output.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class NewFile : public ::testing::Test {
protected:
    NewFile() {
        std::ofstream(kept()) << "kept\n";
        std::ofstream(taken()) << "taken\n";
        EXPECT_EQ(::symlink(kept().c_str(), (dir.path() + "/link").c_str()), 0);
        EXPECT_EQ(::symlink((dir.path() + "/nowhere").c_str(), (dir.path() + "/dangling").c_str()), 0);
    }
    std::string kept() const { return dir.path() + "/kept.txt"; }
    std::string taken() const { return dir.path() + "/shot.png"; }

    Torv::Test::TempDir dir;
};

TEST_F(NewFile, NothingAtTheNameIsReplacedOrFollowed) {
    for (const std::string name : {"kept.txt", "link", "dangling"}) {
        errno = 0;
        EXPECT_EQ(Torv::createNewFile(dir.path() + "/" + name), -1) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(Torv::Test::readText(kept()), "kept\n");
    EXPECT_FALSE(fs::exists(dir.path() + "/nowhere"));

    const int fd = Torv::createNewFile(dir.path() + "/new.rec");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(Torv::Test::readText(dir.path() + "/new.rec"), "x");
}

TEST_F(NewFile, OnlyTheFileThisRunCreatedIsRemoved) {
    const std::string path = dir.path() + "/run.rec";
    const int fd = Torv::createNewFile(path);
    ASSERT_GE(fd, 0);
    // Someone put a file of their own in its place: it stays.
    ASSERT_EQ(::rename(kept().c_str(), path.c_str()), 0);
    Torv::removeCreatedFile(path, fd);
    EXPECT_EQ(Torv::Test::readText(path), "kept\n");
    ::close(fd);

    const std::string mine = dir.path() + "/mine.rec";
    const int own = Torv::createNewFile(mine);
    ASSERT_GE(own, 0);
    Torv::removeCreatedFile(mine, own);
    ::close(own);
    EXPECT_FALSE(fs::exists(mine));
}

TEST_F(NewFile, AFileWhoseNameIsTakenGoesBesideIt) {
    std::string handed;
    const auto write = [&handed](const std::string& text) {
        return [text, &handed](const std::string& path) {
            handed = path;
            std::ofstream(path) << text;
            return true;
        };
    };
    struct Case {
        std::string wanted;
        std::string written;
    };
    const std::vector<Case> cases = {
        {dir.path() + "/fresh.png", dir.path() + "/fresh.png"},
        {taken(), dir.path() + "/shot-2.png"},
        {taken(), dir.path() + "/shot-3.png"},
        {dir.path() + "/link", dir.path() + "/link-2"},
        {dir.path() + "/dangling", dir.path() + "/dangling-2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Torv::writeNewFile(c.wanted, write(c.written)), c.written);
        // The writer (SFML's, for a picture) picks the format by the extension.
        EXPECT_EQ(fs::path(handed).extension(), fs::path(c.wanted).extension());
        EXPECT_EQ(Torv::Test::readText(c.written), c.written);
    }
    EXPECT_EQ(Torv::Test::readText(taken()), "taken\n");
    EXPECT_EQ(Torv::Test::readText(kept()), "kept\n");
    EXPECT_FALSE(fs::exists(dir.path() + "/nowhere"));

    // A writer that fails leaves nothing behind, not even its private folder.
    EXPECT_THROW(Torv::writeNewFile(dir.path() + "/failed.png", [](const std::string&) { return false; }),
                 std::runtime_error);
    std::vector<std::string> left = dir.entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"dangling", "dangling-2", "fresh.png", "kept.txt", "link", "link-2",
                                              "shot-2.png", "shot-3.png", "shot.png"}));
}

} // namespace
