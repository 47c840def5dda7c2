// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file from outside: a regular file opens (through a link too), anything
// else is refused at once with what it is, and is never opened at all: a named pipe
// without a writer never holds the open, and a device never sees one.
#include "files/outside_file.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(OutsideFile, OnlyARegularFileOpens) {
    Torv::Test::TempDir dir;
    const std::string file = dir.path() + "/run.rec";
    std::ofstream(file) << "text\n";
    ASSERT_EQ(::symlink(file.c_str(), (dir.path() + "/link.rec").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir.path() + "/folder").c_str(), 0700), 0);

    for (const std::string& path : {file, dir.path() + "/link.rec"}) {
        const Torv::OutsideFile opened(path);
        char byte = 0;
        EXPECT_EQ(::read(opened.fd(), &byte, 1), 1) << path;
        EXPECT_EQ(byte, 't');
    }

    struct Case {
        std::string path;
        std::string says;
    };
    const std::vector<Case> refused = {
        {dir.path() + "/pipe", "it is a named pipe, not a regular file"},
        {dir.path() + "/folder", "it is a folder, not a file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {dir.path() + "/missing", "No such file or directory"},
    };
    for (const Case& c : refused) {
        try {
            const Torv::OutsideFile opened(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot read " + c.path + ": " + c.says);
        }
    }
}

// Whether anything opened `path` since `watch` began watching it.
bool openedSince(int watch) {
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->mask & IN_OPEN) {
            return true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return false;
}

TEST(OutsideFile, WhatIsNoRegularFileIsNeverOpened) {
    Torv::Test::TempDir dir;
    const std::string file = dir.path() + "/run.rec";
    const std::string pipe = dir.path() + "/pipe";
    std::ofstream(file) << "text\n";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // (path, whether the reader may open it): the regular file shows that an open is seen.
    for (const auto& [path, opens] : {std::pair{file, true}, std::pair{pipe, false}}) {
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
        try {
            const Torv::OutsideFile opened(path);
            EXPECT_TRUE(opens) << "opened " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(opens) << error.what();
        }
        EXPECT_EQ(openedSince(watch), opens) << path;
        ::close(watch);
    }
}

} // namespace
