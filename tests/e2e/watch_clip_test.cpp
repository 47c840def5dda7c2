// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clip from the real viewer: `[` and `]` mark 5 s of a game, shown on the corner
// line, and E writes them into the videos folder the player's user-dirs.dirs names
// (made as it is missing), named after the run, the game and the start; the clip
// holds the marked frames. Escape while the next clip is being made quits at once and
// leaves no part of it.
#include "support/clip_media.h"
#include "support/player_game.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kFrames = 900;

// The viewer's line and the frame it printed after the last key; {"", 0} before any.
std::pair<std::string, int> afterLastKey(const std::string& printed) {
    const std::vector<std::string> lines = support::linesOf(printed);
    std::smatch match;
    for (std::size_t i = lines.size(); i-- > 1;) {
        if (lines[i - 1].rfind("watch ", 0) == 0 &&
            std::regex_search(lines[i], match, std::regex("^state game=1 frame=([0-9]+) "))) {
            return {lines[i - 1], std::stoi(match[1])};
        }
    }
    return {"", 0};
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(WatchClip, MarkedFramesGoIntoTheVideosFolderAndEscapeLeavesNoPartOfTheNext) {
    support::TempDir tmp, home;
    const std::string path = home.path() + "/run.rec";
    std::ofstream(path, std::ios::binary) << support::madeUpRun(kFrames);
    fs::create_directories(home.path() + "/config");
    std::ofstream(home.path() + "/config/user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/My Clips\"\n";
    const std::string videos = home.path() + "/My Clips";

    support::ProgramWithOutput viewer(support::binDir() + "/ostravel", {"--watch", path, "--print-state"},
                                      {{"TMPDIR", tmp.path()},
                                       {"HOME", home.path()},
                                       {"XDG_CONFIG_HOME", home.path() + "/config"},
                                       {"XDG_STATE_HOME", home.path() + "/state"}},
                                      home.path() + "/watched.txt");
    support::X11Session& x = support::sharedSession();
    ASSERT_TRUE(x.waitForWindow("Ostravel", 60s)) << viewer.process().stderrText();

    // Paused at the start, the start marked; 5 s on, the end.
    const auto printedAfter = [&](const std::string& key, int count) {
        support::tapKey(key);
        return support::waitUntil(
            [&] { return support::linesOf(viewer.stdoutText()).size() >= static_cast<std::size_t>(count); }, 30s);
    };
    support::tapKey("space");
    ASSERT_TRUE(support::waitUntil([&] { return !afterLastKey(viewer.stdoutText()).first.empty(); }, 30s))
        << viewer.stdoutText() << viewer.process().stderrText();
    std::size_t lines = support::linesOf(viewer.stdoutText()).size();
    ASSERT_TRUE(printedAfter("bracketleft", static_cast<int>(lines + 2))) << viewer.stdoutText();
    // Paused before the first frame ran, the mark falls on it.
    const int first = std::max(1, afterLastKey(viewer.stdoutText()).second);
    EXPECT_NE(afterLastKey(viewer.stdoutText()).first.find("  paused  [0:0"), std::string::npos) << viewer.stdoutText();
    lines = support::linesOf(viewer.stdoutText()).size();
    support::tapKey("Right");
    ASSERT_TRUE(support::waitUntil(
        [&] {
            const auto [line, frame] = afterLastKey(viewer.stdoutText());
            return frame > first && support::linesOf(viewer.stdoutText()).size() >= lines + 2;
        },
        30s))
        << viewer.stdoutText();
    lines = support::linesOf(viewer.stdoutText()).size();
    ASSERT_TRUE(printedAfter("bracketright", static_cast<int>(lines + 2))) << viewer.stdoutText();
    const auto [marked, last] = afterLastKey(viewer.stdoutText());
    ASSERT_GT(last, first + 200) << viewer.stdoutText();
    EXPECT_TRUE(std::regex_search(marked, std::regex("paused  \\[0:0[0-9] \\]0:[01][0-9]$"))) << marked;

    support::tapKey("e");
    // The match points into `out`, which must outlive it.
    std::string out;
    std::smatch wrote;
    const std::regex wroteLine("ostravel: wrote (.+\\.mp4) \\(0:0[0-9], [0-9.]+ MB\\)");
    ASSERT_TRUE(support::waitUntil(
        [&] {
            out = viewer.stdoutText();
            return std::regex_search(out, wrote, wroteLine);
        },
        120s))
        << viewer.stdoutText() << viewer.process().stderrText();
    const std::string clip = wrote[1];
    EXPECT_EQ(fs::path(clip).parent_path().string(), videos);
    EXPECT_TRUE(std::regex_match(fs::path(clip).filename().string(), std::regex("run-game1-0m0[0-9]s\\.mp4"))) << clip;
    EXPECT_EQ((fs::status(videos).permissions() & fs::perms::all), fs::perms::owner_all);

    // The clip holds the marked frames, at 60 a second.
    const support::ClipFacts facts = support::readClip(clip);
    ASSERT_EQ(facts.problem, "");
    EXPECT_EQ(facts.videoStreams, 1);
    EXPECT_NEAR(facts.pictures, last - first + 1, 1);
    EXPECT_NEAR(facts.duration, (last - first + 1) / 60.0, 2.0 / 60.0);

    // From the game's start to the same end, and Escape as soon as it is under way.
    lines = support::linesOf(viewer.stdoutText()).size();
    support::tapKey("Home");
    ASSERT_TRUE(support::waitUntil([&] { return afterLastKey(viewer.stdoutText()).second == 1; }, 30s))
        << viewer.stdoutText();
    lines = support::linesOf(viewer.stdoutText()).size();
    ASSERT_TRUE(printedAfter("bracketleft", static_cast<int>(lines + 2))) << viewer.stdoutText();
    support::tapKey("e");
    ASSERT_TRUE(support::waitUntil([&] { return namesIn(videos).size() == 2; }, 30s));
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(viewer.process(), tmp, support::kEndsBeforeAnyCard))
        << viewer.process().stderrText();
    EXPECT_EQ(namesIn(videos), std::vector<std::string>{fs::path(clip).filename().string()});
}

} // namespace
