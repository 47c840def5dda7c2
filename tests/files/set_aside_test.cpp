// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file the game could not read moved aside: under NAME.SUFFIX or the first free
// NAME.SUFFIX-N, whatever it is (a file, a folder, a named pipe), never over anything
// that has one of those names, and never a link; nothing there is nothing to move.
#include "files/set_aside.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SetAside, TakesTheFirstFreeNameAndReplacesNothing) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/settings.ini";
    std::ofstream(path + ".unreadable") << "first\n";
    fs::create_directory(path + ".unreadable-2");
    fs::create_symlink(dir.path() + "/nowhere", path + ".unreadable-3");
    for (const std::string made : {"file", "folder", "pipe"}) {
        if (made == "file") {
            std::ofstream(path) << "junk\n";
        } else if (made == "folder") {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        const std::string expected = path + ".unreadable-" +
                                     std::to_string(made == "file"     ? 4
                                                    : made == "folder" ? 5
                                                                       : 6);
        EXPECT_EQ(Torv::setAside(path, "unreadable"), expected) << made;
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << made;
    }
    EXPECT_EQ(bytesOf(path + ".unreadable"), "first\n");
    EXPECT_EQ(bytesOf(path + ".unreadable-4"), "junk\n");
    EXPECT_TRUE(fs::is_directory(path + ".unreadable-2"));
    EXPECT_TRUE(fs::is_symlink(path + ".unreadable-3"));
    EXPECT_TRUE(fs::is_fifo(path + ".unreadable-6"));
}

TEST(SetAside, NothingThereIsNothingToMoveAndALinkIsNeverMoved) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/settings.ini";
    EXPECT_EQ(Torv::setAside(path, "unreadable"), "");
    std::ofstream(dir.path() + "/target") << "theirs\n";
    fs::create_symlink(dir.path() + "/target", path);
    try {
        Torv::setAside(path, "unreadable");
        ADD_FAILURE() << "a link was moved";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot move " + path + " aside: it is a link, and the game moves none");
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".unreadable")));
}

} // namespace
