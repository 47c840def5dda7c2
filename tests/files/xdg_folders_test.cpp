// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders: an XDG value counts only as an absolute path, else the home's
// fallback; the videos folder comes from user-dirs.dirs as the desktop writes it, read
// within bounds whatever the file holds, else ~/Videos; and the folders are made private
// on the way, a file in the way named in the reason.
#include "files/make_folders.h"
#include "files/xdg_folders.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Torv;

TEST(XdgFolders, AValueCountsOnlyAsAnAbsolutePathElseTheHomesFallback) {
    struct Case {
        const char* value;
        const char* home;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"/xdg/state", "/home/a", "/xdg/state"},
        {"/xdg//state/", "/home/a", "/xdg/state"},
        {"", "/home/a", "/home/a/.local/state"},
        {"relative/state", "/home/a", "/home/a/.local/state"},
        {nullptr, "/home/a/", "/home/a/.local/state"},
        {nullptr, "home", ""},
        {nullptr, nullptr, ""},
        {"/", nullptr, "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xdgStateHome(c.value, c.home), c.want) << (c.value ? c.value : "(unset)");
    }
    EXPECT_EQ(xdgConfigHome(nullptr, "/home/a"), "/home/a/.config");
    EXPECT_EQ(xdgConfigHome("/etc/xdg-a", "/home/a"), "/etc/xdg-a");
}

TEST(XdgFolders, TheVideosFolderIsReadAsTheDesktopWritesIt) {
    struct Case {
        std::string text;
        const char* home;
        std::string want;
    };
    const std::string desktop = "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
    const std::vector<Case> cases = {
        {desktop + "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", "/home/a", "/home/a/Videos"},
        {desktop + "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n", "/home/a", "/home/a/Vidéos"},
        {"  XDG_VIDEOS_DIR = \"/srv/films/\"", "/home/a", "/srv/films"},
        {"XDG_VIDEOS_DIR=\"$HOME\"\n", "/home/a", "/home/a"},
        {"XDG_VIDEOS_DIR=\"$HOME/My \\\"Clips\\\"\"\n", "/home/a", "/home/a/My \"Clips\""},
        // The last line counts.
        {"XDG_VIDEOS_DIR=\"$HOME/a\"\nXDG_VIDEOS_DIR=\"$HOME/b\"\n", "/home/a", "/home/a/b"},
        // Nothing the desktop would not write: the caller falls back.
        {desktop, "/home/a", ""},
        {"XDG_VIDEOS_DIR=\"Videos\"\n", "/home/a", ""},
        {"XDG_VIDEOS_DIR=$HOME/Videos\n", "/home/a", ""},
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\n", "/home/a", ""},
        {"XDG_VIDEOS_DIRS=\"/x\"\n", "/home/a", ""},
        {"#XDG_VIDEOS_DIR=\"/x\"\n", "/home/a", ""},
        {"XDG_VIDEOS_DIR=\"$HOMEWORK/x\"\n", "/home/a", ""},
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", "relative", ""},
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", nullptr, ""},
        {std::string("XDG_VIDEOS_DIR=\"/a\x1b]0;x\x07\"\n"), "/home/a", ""},
        {std::string("XDG_VIDEOS_DIR=\"/a\nb\"\n"), "/home/a", ""},
        {std::string("XDG_VIDEOS_DIR=\"/a\0b\"\n", 21), "/home/a", ""},
        // A line past the bound ends the reading: what came before it stands.
        {"XDG_VIDEOS_DIR=\"/a\"\n" + std::string(kMostUserDirsLine + 10, '#') + "\nXDG_VIDEOS_DIR=\"/b\"\n", "/home/a",
         "/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userVideosDir(c.text, c.home), c.want) << c.text;
    }
    // Past the most lines read, nothing more counts.
    std::string many;
    for (int line = 0; line < kMostUserDirsLines; ++line) {
        many += "# nothing\n";
    }
    EXPECT_EQ(userVideosDir(many + "XDG_VIDEOS_DIR=\"/late\"\n", "/home/a"), "");
}

TEST(XdgFolders, TheVideosFolderComesFromTheFileElseTheHome) {
    Torv::Test::TempDir config;
    const std::string file = config.path() + "/user-dirs.dirs";
    EXPECT_EQ(videosFolder(config.path(), "/home/a"), "/home/a/Videos") << "no file";
    EXPECT_EQ(videosFolder("", "/home/a"), "/home/a/Videos") << "no config folder";
    EXPECT_EQ(videosFolder(config.path(), nullptr), "");
    std::ofstream(file) << "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n";
    EXPECT_EQ(videosFolder(config.path(), "/home/a"), "/home/a/Filme");
    std::ofstream(file) << "XDG_MUSIC_DIR=\"$HOME/Musik\"\n";
    EXPECT_EQ(videosFolder(config.path(), "/home/a"), "/home/a/Videos");
    // A pipe by that name is never opened to wait on a writer.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(videosFolder(config.path(), "/home/a"), "/home/a/Videos");
}

TEST(MakeFolders, EachFolderMadeIsPrivateAndAFileInTheWayIsNamed) {
    Torv::Test::TempDir dir;
    const std::string deep = dir.path() + "/a/b/c";
    EXPECT_EQ(makeFolders(deep), "");
    struct stat info {};
    for (const std::string& made : {dir.path() + "/a", dir.path() + "/a/b", deep}) {
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_EQ(makeFolders(deep), "") << "there already";
    std::ofstream(dir.path() + "/a/file") << "mine\n";
    EXPECT_EQ(makeFolders(dir.path() + "/a/file/d"),
              "cannot make the folder " + dir.path() + "/a/file: Not a directory");
}

} // namespace
