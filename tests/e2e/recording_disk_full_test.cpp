// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fills up part way through a kept run: the game says so once, naming the
// file and the reason, plays on unrecorded and ends with status 0, and what was written
// replays to its last whole frame. The state folder is a file system of one page of its
// own, which needs root; where mounting is not allowed, the case skips and CTest
// reports it as skipped.
#include "support/kept_run.h"
#include "support/tmpdir_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <utility>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The game and frame of a state line.
std::pair<int, long> stateAt(const std::string& state) {
    std::smatch match;
    if (!std::regex_search(state, match, std::regex("^state game=([0-9]+) frame=([0-9]+) ")))
        return {0, 0};
    return {std::stoi(match[1]), std::stol(match[2])};
}

class RecordingFaults : public support::KeptRunTest {};

TEST_F(RecordingFaults, ADiskThatFillsUpPartWayCostsTheRestOfTheRecordingNotTheGame) {
    // One page: the file fills it after some 400 frames, about seven seconds of play.
    support::SmallFileSystem small("size=4k");
    if (!small.mounted())
        GTEST_SKIP() << "mounting a small file system is not allowed here";
    ASSERT_NO_FATAL_FAILURE(start(small.path()));
    const bool full = support::waitUntil([&] { return !support::recordingLines(err()).empty(); }, 120s);
    ASSERT_TRUE(full) << "the disk never filled up; stderr:\n" << err();
    // A second more of play after the failure.
    support::sleepFor(1s);
    ASSERT_NO_FATAL_FAILURE(quit());

    const fs::path folder = support::keptFolder(small.path());
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::string path = kept.front().string();
    EXPECT_EQ(support::recordingLines(err()),
              std::vector<std::string>{"ostravel: cannot write the recording " + path +
                                       ": No space left on device; the game goes on without recording"});

    const std::string text = support::readText(path);
    EXPECT_EQ(text.size(), 4096u) << "the page was not filled";
    const support::RecordingEnd end = support::lastWholeFrame(text);
    ASSERT_GT(end.frames, 100) << "the disk filled up before some frames were written:\n" << text;
    const support::ProgramRun r = replay(path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string replayed = support::lastLine(r.out);
    EXPECT_EQ(replayed.rfind("state game=" + std::to_string(end.game) + " frame=" + std::to_string(end.frame) + " ", 0),
              0u)
        << replayed;
    // The game played on past the frame it failed to write (the one after the last whole one).
    const std::pair<int, long> played = stateAt(support::lastLine(game->stdoutText()));
    EXPECT_GT(played, std::make_pair(end.game, end.frame + 2)) << game->stdoutText();
}

} // namespace
