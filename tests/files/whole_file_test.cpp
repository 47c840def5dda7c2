// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file the game keeps for the player, written whole: it appears with its folders,
// replaces the file it was before, and leaves nothing beside it. A link or a folder at
// its name is never written through nor replaced, and a failure leaves no trace.
#include "files/whole_file.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Reads the file through any link at its name. A file that cannot be opened gives "" just as an
// empty one does, so an expected "" says nothing about whether the file exists.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WholeFile, AppearsWithItsFoldersAndReplacesTheOldOneLeavingNothingBeside) {
    Torv::Test::TempDir dir;
    // Neither config nor ostravel exists yet, so the first write has two levels of folder to make.
    const std::string folder = dir.path() + "/config/ostravel";
    const std::string path = folder + "/settings.ini";
    Torv::writeWholeFile(path, "first\n");
    EXPECT_EQ(contents(path), "first\n");
    struct stat made {};
    ASSERT_EQ(::stat(folder.c_str(), &made), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    // A longer text and then an empty one: bytes left over from the text before would show in the
    // second comparison.
    Torv::writeWholeFile(path, "second, longer than the first\n");
    EXPECT_EQ(contents(path), "second, longer than the first\n");
    Torv::writeWholeFile(path, "");
    EXPECT_EQ(contents(path), "");
    // The one entry is settings.ini. This also proves that the empty write left a file, which
    // contents() cannot tell from a missing one; a leftover working file would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(WholeFile, NeverWritesThroughNorReplacesALinkOrAFolder) {
    Torv::Test::TempDir dir;
    const std::string target = dir.path() + "/elsewhere.txt";
    std::ofstream(target) << "not the game's\n";
    const std::string link = dir.path() + "/settings.ini";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string folder = dir.path() + "/folder.ini";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string dangling = dir.path() + "/dangling.ini";
    // A check that follows links finds nothing at this name, though the link itself is there.
    ASSERT_EQ(::symlink((dir.path() + "/nowhere").c_str(), dangling.c_str()), 0);

    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : {Case{link, "it is a link, and the game writes through none"},
                          Case{dangling, "it is a link, and the game writes through none"},
                          Case{folder, "something other than a file has that name"}}) {
        try {
            Torv::writeWholeFile(c.path, "written\n");
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "wrote " << c.path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + c.path + ": " + c.reason);
        }
    }
    // is_symlink looks at the link itself, so a regular file put in its place would fail here.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(dangling));
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(dir.path() + "/nowhere"));
    EXPECT_EQ(contents(target), "not the game's\n");
    EXPECT_TRUE(fs::is_empty(folder));
    // The four are elsewhere.txt, settings.ini, folder.ini and dangling.ini; a link counts as an
    // entry wherever it leads.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

TEST(WholeFile, AFolderThatCannotBeMadeSaysWhyAndLeavesNothing) {
    Torv::Test::TempDir dir;
    std::ofstream(dir.path() + "/ostravel") << "a file where the folder would go\n";
    try {
        Torv::writeWholeFile(dir.path() + "/ostravel/settings.ini", "written\n");
        ADD_FAILURE() << "wrote into a file";
    } catch (const std::runtime_error& error) {
        // The reason names the folder that could not be made, not only the file asked for, and
        // ends with the system's text for ENOTDIR.
        EXPECT_EQ(std::string(error.what()), "cannot write " + dir.path() +
                                                 "/ostravel/settings.ini: cannot make the folder " + dir.path() +
                                                 "/ostravel: Not a directory");
    }
    // Only the blocking file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

} // namespace
