// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel --export never leaves half a clip and never replaces a file: what it cannot
// do is refused with status 2 before anything is drawn (a name that is taken, an
// ending that is no clip's, a recording it cannot read, a game or a time the recording
// lacks); a full disk, a file size limit, Ctrl+C or SIGTERM part-way and a recording
// that parts from the game stop it with one line that says so, and the folder holds
// afterwards just what it held before.
#include "support/clip_media.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/tmpdir_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

class ClipFaults : public ::testing::Test {
protected:
    void SetUp() override {
        recording_ = recordings_.path() + "/run.rec";
        std::ofstream(recording_) << support::madeUpRun(kFrames);
    }

    // Runs `ostravel --export OUT RECORDING ARGS` through the shell, with its output.
    support::CommandResult exportClip(const std::string& out, const std::string& recording,
                                      const std::string& args = "", const std::string& before = "") {
        return support::runCommand(before + "exec " + support::shellQuote(support::binDir() + "/ostravel") +
                                   " --export " + support::shellQuote(out) + " " + support::shellQuote(recording) +
                                   " --size 320x200 " + args + " 2>&1");
    }

    static constexpr int kFrames = 150;
    support::TempDir recordings_;
    support::TempDir out_;
    std::string recording_;
};

// The one line said, and nothing else (the libraries' progress notes included).
::testing::AssertionResult oneLineSaying(const std::string& output, const std::string& words) {
    if (output.find(words) == std::string::npos) {
        return ::testing::AssertionFailure() << "no \"" << words << "\" in: " << output;
    }
    if (output.empty() || output.find('\n') != output.size() - 1) {
        return ::testing::AssertionFailure() << "not one line: " << output;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ClipFaults, WhatCannotBeDoneIsRefusedBeforeAnythingIsWritten) {
    const std::string taken = out_.path() + "/taken.mp4";
    std::ofstream(taken) << "the player's own";
    const std::string garbage = recordings_.path() + "/garbage.rec";
    std::ofstream(garbage) << "not a recording\n";
    struct Case {
        std::string out;
        std::string recording;
        std::string args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {taken, recording_, "", "already exists"},
        {out_.path() + "/clip.avi", recording_, "", "a clip is a .mp4 or a .webm file"},
        {out_.path() + "/clip.mp4", garbage, "", "garbage.rec"},
        {out_.path() + "/clip.mp4", recording_, "--game 2", "holds 1 game, not a game 2"},
        {out_.path() + "/clip.mp4", recording_, "--game 1 --from 1:00", "less than --from 1:00"},
    };
    for (const Case& c : cases) {
        const support::CommandResult result = exportClip(c.out, c.recording, c.args);
        EXPECT_EQ(result.status, 2) << c.says << ": " << result.output;
        EXPECT_TRUE(oneLineSaying(result.output, c.says));
        EXPECT_EQ(out_.entries(), std::vector<std::string>{"taken.mp4"}) << c.says;
    }
    EXPECT_EQ(support::readText(taken), "the player's own");
}

TEST_F(ClipFaults, AFileSizeLimitRemovesThePartWritten) {
    const std::string out = out_.path() + "/clip.mp4";
    // 32 blocks of 512 bytes: the header goes in, the pictures do not.
    const support::CommandResult result = exportClip(out, recording_, "", "ulimit -f 32; ");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(oneLineSaying(result.output, "the file size limit was reached; the part written was removed"));
    EXPECT_TRUE(out_.entries().empty()) << ::testing::PrintToString(out_.entries());
}

TEST_F(ClipFaults, AFullDiskRemovesThePartWritten) {
    support::SmallFileSystem disk("size=64k,mode=0755");
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small file system of the test's own cannot be mounted here (it needs root)";
    }
    const support::CommandResult result = exportClip(disk.path() + "/clip.webm", recording_);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(oneLineSaying(result.output, "the disk is full; the part written was removed"));
    EXPECT_TRUE(disk.entries().empty()) << ::testing::PrintToString(disk.entries());
}

TEST_F(ClipFaults, ARecordingThatPartsFromTheGameStopsAtThatFrame) {
    const std::string parting = recordings_.path() + "/parting.rec";
    std::ofstream(parting) << support::madeUpRun(kFrames, 90);
    const support::CommandResult result = exportClip(out_.path() + "/clip.mp4", parting);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(oneLineSaying(result.output, "game 1 parts from the recording at frame 90"));
    EXPECT_TRUE(oneLineSaying(result.output, "no clip was written"));
    EXPECT_TRUE(out_.entries().empty()) << ::testing::PrintToString(out_.entries());
}

TEST_F(ClipFaults, ASignalPartWayRemovesThePartWritten) {
    // Long enough to be stopped part-way: 40 s of game at a large size. (The hero
    // falls to the demons long before its end, but the signal comes before that.)
    const std::string recording = recordings_.path() + "/long.rec";
    std::ofstream(recording) << support::madeUpRun(2400);
    for (const int signal : {SIGINT, SIGTERM}) {
        support::GameProcess exporting(support::binDir() + "/ostravel",
                                       {"--export", out_.path() + "/clip.mp4", recording, "--size", "1280x800"}, {});
        ASSERT_TRUE(support::waitUntil([&] { return !out_.entries().empty(); }, 30s)) << exporting.stderrText();
        support::sleepFor(200ms);
        exporting.signal(signal);
        const std::optional<int> status = exporting.waitExit(30s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 128 + signal) << exporting.stderrText();
        EXPECT_TRUE(oneLineSaying(exporting.stderrText(), "; the part written of "));
        EXPECT_TRUE(out_.entries().empty()) << ::testing::PrintToString(out_.entries());
    }
}

} // namespace
