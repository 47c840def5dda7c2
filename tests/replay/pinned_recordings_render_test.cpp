// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pinned recordings (tests/replay/data/pinned/, made as its README says): runs this
// version recorded, each kept with the state where each of its games ended. The replay
// tool plays each one frame for frame, passes every check the recording holds and
// reaches the same ends. Players keep their runs: a change that fails here would make
// their kept runs stop replaying, and is a new version of the game (CONTRIBUTING).
#include "recording/recording.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Torv;
namespace support = Torv::Test;
using namespace std::chrono_literals;

// What the pinned recording stands for, read from the end of its last game.
struct Pinned {
    const char* name;
    const char* holds;
    std::function<bool(const std::string& lastState)> shows;
    // Drawn as the player saw it; a long run is replayed undrawn, which runs every
    // rule of every frame and passes the same checks in a fraction of the time.
    bool drawn = true;
};

double numberAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1e9 : std::stod(line.substr(at + key.size() + 2));
}

// The last of the hero's counters, the keys still missing.
double keysMissing(const std::string& line) {
    const std::size_t counters = line.find(" counters=");
    const std::size_t end = line.find(' ', counters + 1);
    const std::size_t last = line.rfind(',', end);
    return counters == std::string::npos || last == std::string::npos || last < counters
               ? -1e9
               : std::stod(line.substr(last + 1, end - last - 1));
}

const std::vector<Pinned>& pinned() {
    static const std::vector<Pinned> recordings = {
        {"died", "a hero killed by the demons",
         [](const std::string& s) { return numberAfter(s, "lost") == 1 && numberAfter(s, "health") <= 0; }},
        {"gave-up", "a game given up",
         [](const std::string& s) { return numberAfter(s, "lost") == 1 && numberAfter(s, "health") > 0; }},
        {"crowd", "a long game with hundreds of demons",
         [](const std::string& s) { return numberAfter(s, "demons") >= 200; }},
        {"won", "a game won, every key taken and an exit reached",
         [](const std::string& s) {
             return numberAfter(s, "won") == 1 && numberAfter(s, "lost") == 0 && numberAfter(s, "health") > 0 &&
                    keysMissing(s) == 0;
         },
         false},
    };
    return recordings;
}

std::string dataDir() {
    return support::sourceDir() + "/tests/replay/data/pinned";
}

TEST(PinnedRecordings, ReplayPassingEveryCheckToTheEndsTheyReached) {
    for (const Pinned& recording : pinned()) {
        SCOPED_TRACE(recording.name);
        const std::string path = dataDir() + "/" + recording.name + ".rec";
        const std::string text = support::readText(path);
        const std::vector<std::string> expected =
            support::linesOf(support::readText(dataDir() + "/" + recording.name + ".states"));
        ASSERT_FALSE(expected.empty()) << "no end states beside " << path;
        // A run of the present format, with its checks: that is what players keep.
        const Recording parsed = parseRecording(text);
        ASSERT_EQ(parsed.format, kRecordingVersion);
        ASSERT_FALSE(parsed.games.empty());
        ASSERT_FALSE(parsed.games.back().checks.empty());
        EXPECT_TRUE(recording.shows(expected.back()))
            << recording.name << " should hold " << recording.holds << "; it ends " << expected.back();

        support::TempDir out;
        // A state line where each game ends, and none on the way.
        std::vector<std::string> arguments = {"--state-every", std::to_string(kMaxRecordedFrames), path, out.path()};
        if (!recording.drawn) {
            arguments.insert(arguments.begin(), "--undrawn");
        }
        const support::ProgramRun run = support::runProgram(support::binDir() + "/ostravel-replay", arguments, {},
                                                            out.path() + "/states.txt", 280s);
        const std::string why = std::string(recording.name) +
                                ".rec no longer replays as this version recorded it. Players' kept runs "
                                "would stop replaying as well: such a change is a new version of the game, "
                                "and packaging/changelog says which recordings stop replaying (CONTRIBUTING, "
                                "\"Recordings that last\"); then make the pinned recordings anew "
                                "(tests/replay/data/pinned/README.md).";
        EXPECT_EQ(run.status, 0) << why << "\n" << run.err;
        EXPECT_EQ(support::linesOf(run.out), expected) << why;
    }
}

// Every recording in the folder is one the test knows, and each has its states.
TEST(PinnedRecordings, TheFolderHoldsThemAll) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        if (entry.path().extension() == ".rec") {
            found.push_back(entry.path().stem().string());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> known;
    for (const Pinned& recording : pinned()) {
        known.push_back(recording.name);
    }
    std::sort(known.begin(), known.end());
    EXPECT_EQ(found, known);
}

} // namespace
