// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every run kept, end to end: the real game played with keys keeps its run in the
// state folder, where the 21st run deletes the oldest of the game's own and nothing
// else, and the kept run replays to the state the game ended in. Two games at once
// both keep their runs whole, however new the other runs look. A run that ends at the
// title card, or one asked to record nothing, leaves nothing at all; a state folder
// that cannot be made, or a file size limit, costs the recording (and the music), not
// the game.
#include "replay/kept_recordings.h"

#include "support/game_screen.h"
#include "support/kept_run.h"
#include "support/program_output.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros clash with it.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string stampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Torv::keptRecordingName(local, 1).substr(0, 19);
}

void hold(const std::string& key, std::chrono::milliseconds time) {
    support::keyDown(key);
    support::sleepFor(time);
    support::keyUp(key);
}

class KeptRuns : public support::KeptRunTest {};

TEST_F(KeptRuns, TheTwentyFirstRunDeletesTheOldestOfOursAndNothingElse) {
    const fs::path folder = support::keptFolder(scratch.path() + "/state");
    fs::create_directories(folder);
    std::vector<std::string> ours;
    for (int day = 1; day <= 20; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "2020-01-%02d_12-00-00.ostravel-recording", day);
        ours.push_back(name);
        std::ofstream(folder / name) << "ostravel-recording 1\n";
        // Written on the day of its name: the runs go by their age.
        const std::time_t written = std::time(nullptr) - (21 - day) * 86400;
        const timespec times[2] = {{written, 0}, {written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
    // Older-looking than any of ours, so they would be the first to go were they taken.
    const fs::path precious = fs::path(scratch.path()) / "precious";
    std::ofstream(precious) << "precious\n";
    fs::create_symlink(precious, folder / "2019-01-01_00-00-00.ostravel-recording");
    fs::create_directory(folder / "2019-01-01_00-00-01.ostravel-recording");
    std::ofstream(folder / "2019-01-01_00-00-02.ostravel-recording.bak") << "mine\n";
    std::ofstream(folder / "notes.txt") << "mine\n";
    const std::set<std::string> before = entriesOf(folder);

    const std::string startedAfter = stampNow();
    ASSERT_NO_FATAL_FAILURE(start(scratch.path() + "/state"));
    hold("Right", 700ms);
    hold("e", 300ms);
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string endedBefore = stampNow();
    EXPECT_TRUE(support::recordingLines(err()).empty()) << err();

    std::set<std::string> added, removed;
    const std::set<std::string> after = entriesOf(folder);
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(removed, removed.end()));
    EXPECT_EQ(removed, std::set<std::string>{ours.front()});
    ASSERT_EQ(added.size(), 1u) << "the run was not kept, or kept twice";
    const std::string kept = *added.begin();
    const auto name = Torv::parseKeptRecordingName(kept);
    ASSERT_TRUE(name) << kept;
    EXPECT_GE(name->stamp, startedAfter);
    EXPECT_LE(name->stamp, endedBefore);
    EXPECT_TRUE(fs::is_symlink(folder / "2019-01-01_00-00-00.ostravel-recording"));
    EXPECT_EQ(support::readText(precious.string()), "precious\n");

    // What was kept is the run as it was played.
    const support::ProgramRun r = replay((folder / kept).string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(support::lastLine(r.out), support::lastLine(game->stdoutText()));
    EXPECT_EQ(support::lastLine(r.out).rfind("state game=1 frame=", 0), 0u) << r.out;
}

TEST_F(KeptRuns, ARunEndedAtTheTitleOrAskedToRecordNothingLeavesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool play;
    };
    const std::vector<Case> cases = {
        {"a run quit with Escape at the title card", {}, false},
        {"a run played with --no-recording", {"--no-recording"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir stateHome;
        ASSERT_NO_FATAL_FAILURE(start(stateHome.path() + "/state", c.args, c.play));
        if (c.play) {
            hold("Right", 500ms);
        }
        ASSERT_NO_FATAL_FAILURE(quit());
        EXPECT_TRUE(stateHome.entries().empty()) << "made " << stateHome.entries().front();
        EXPECT_TRUE(support::recordingLines(err()).empty()) << err();
        // The game went as far as asked.
        EXPECT_EQ(game->stdoutText().empty(), !c.play) << game->stdoutText();
    }
}

TEST_F(KeptRuns, AStateFolderThatCannotBeMadeCostsTheRecordingNotTheGame) {
    const std::string file = scratch.path() + "/file";
    std::ofstream(file) << "";
    const std::string folder = support::keptFolder(file);
    ASSERT_NO_FATAL_FAILURE(start(file));
    hold("Right", 700ms);
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::vector<std::string> lines = support::recordingLines(err());
    ASSERT_EQ(lines.size(), 1u) << err();
    const std::string prefix = "ostravel: cannot record to " + folder + "/";
    const std::string suffix =
        ".ostravel-recording: cannot make the folder " + file + ": Not a directory; the game goes on without recording";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].size() >= suffix.size() ? lines[0].substr(lines[0].size() - suffix.size()) : "", suffix)
        << lines[0];
    EXPECT_EQ(support::readText(file), "");
    // Played on past the failure, into the game.
    EXPECT_EQ(support::lastLine(game->stdoutText()).rfind("state game=1 frame=", 0), 0u) << game->stdoutText();
}

TEST_F(KeptRuns, TwoGamesAtOnceBothKeepTheirRunsWhole) {
    const std::string stateHome = scratch.path() + "/state";
    const fs::path folder = support::keptFolder(stateHome);
    ASSERT_NO_FATAL_FAILURE(start(stateHome));
    hold("Right", 500ms);
    std::set<std::string> first = entriesOf(folder);
    ASSERT_EQ(first.size(), 1u);

    // Twenty runs that look newer than the first game's (written a little ahead, as a
    // file system on another machine may be): by age alone, the first game's run would
    // be the oldest, and the next run to begin would delete it.
    for (int day = 1; day <= 20; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "2020-02-%02d_12-00-00.ostravel-recording", day);
        std::ofstream(folder / name) << "ostravel-recording 1\n";
        const std::time_t written = std::time(nullptr) + 50;
        const timespec times[2] = {{written, 0}, {written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
    const std::set<std::string> planted = entriesOf(folder);

    support::ProgramWithOutput second(support::binDir() + "/ostravel", {"--print-state"},
                                      {{"TMPDIR", tmp.path()}, {"XDG_STATE_HOME", stateHome}},
                                      scratch.path() + "/second.txt");
    const auto secondWindow = x.waitForWindow("Ostravel", 30s, window);
    ASSERT_TRUE(secondWindow) << second.process().stderrText();
    // The player clicks into the second window.
    XSetInputFocus(x.display(), *secondWindow, RevertToParent, CurrentTime);
    XSync(x.display(), False);
    ASSERT_TRUE(support::passTitle(x, *secondWindow)) << second.process().stderrText();
    const auto secondRunBegun = [&] {
        for (const std::string& name : entriesOf(folder)) {
            if (planted.count(name) == 0) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(support::waitUntil(secondRunBegun, 30s)) << second.process().stderrText();
    support::sleepFor(500ms);

    // Both end as players end them.
    second.process().signal(SIGTERM);
    game->process().signal(SIGTERM);
    ASSERT_EQ(second.process().waitExit(20s).value_or(-1), 0) << second.process().stderrText();
    ASSERT_EQ(game->process().waitExit(20s).value_or(-1), 0) << err();
    EXPECT_TRUE(support::recordingLines(err() + second.process().stderrText()).empty())
        << err() << second.process().stderrText();

    const std::set<std::string> after = entriesOf(folder);
    std::vector<std::string> runs;
    std::set_difference(after.begin(), after.end(), planted.begin(), planted.end(), std::back_inserter(runs));
    std::set<std::string> kept(after.begin(), after.end());
    EXPECT_EQ(kept.count(*first.begin()), 1u) << "the first game's run was deleted while it was written";
    ASSERT_EQ(runs.size(), 1u) << "the second game's run was not kept";
    // Each replays to the state its game ended in.
    for (const auto& [run, out] :
         {std::pair{*first.begin(), game->stdoutText()}, std::pair{runs.front(), second.stdoutText()}}) {
        const support::ProgramRun r = replay((folder / run).string());
        ASSERT_EQ(r.status, 0) << run << ": " << r.err;
        EXPECT_EQ(support::lastLine(r.out), support::lastLine(out)) << run;
    }
}

TEST_F(KeptRuns, UnderAFileSizeLimitTheGamePlaysOnSilentlyAndKeepsWhatFits) {
    // 1 KiB: less than the music's copy, and about a hundred frames of a recording.
    constexpr int kLimitBlocks = 2;
    const std::string stateHome = scratch.path() + "/state";
    const fs::path folder = support::keptFolder(stateHome);
    ASSERT_NO_FATAL_FAILURE(start(stateHome, {}, true, kLimitBlocks));
    ASSERT_TRUE(support::waitUntil([&] { return err().find("cannot write the recording") != std::string::npos; }, 60s))
        << err();
    hold("Right", 500ms);
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::set<std::string> runs = entriesOf(folder);
    ASSERT_EQ(runs.size(), 1u);
    const fs::path run = folder / *runs.begin();
    EXPECT_EQ(fs::file_size(run), 1024u);
    const std::vector<std::string> lines = {
        "ostravel: cannot write the music to a temporary file in " + tmp.path() +
            ": File too large; the game plays without music",
        "ostravel: cannot write the recording " + run.string() + ": File too large; the game goes on without recording",
    };
    EXPECT_EQ(support::recordingLines(err()), std::vector<std::string>{lines[1]}) << err();
    EXPECT_NE(err().find(lines[0] + "\n"), std::string::npos) << err();
    // What fits plays back, to its last whole frame.
    const support::RecordingEnd end = support::lastWholeFrame(support::readText(run.string()));
    const support::ProgramRun r = replay(run.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(support::lastLine(r.out).rfind("state game=1 frame=" + std::to_string(end.frame) + " ", 0), 0u) << r.out;
}

TEST_F(KeptRuns, AGameLostStandingStillAndOneGivenUpAreListedWithTheLongestGameARecord) {
    const std::string state = scratch.path() + "/state";
    ASSERT_NO_FATAL_FAILURE(start(state));
    const fs::path folder = support::keptFolder(state);
    const auto recording = [&] {
        const std::set<std::string> names = entriesOf(folder);
        return names.empty() ? std::string() : support::readText((folder / *names.begin()).string());
    };
    // Standing still, the demons end game 1; then game 2 is given up with C.
    ASSERT_TRUE(support::waitUntil([&] { return recording().find("\nend 1 lost ") != std::string::npos; }, 240s))
        << "game 1 was not lost standing still";
    ASSERT_TRUE(support::waitUntil([&] { return recording().find("\ngame 2 ") != std::string::npos; }, 30s));
    support::sleepFor(500ms);
    hold("c", 300ms);
    ASSERT_TRUE(support::waitUntil([&] { return recording().find("\nend 2 gave-up ") != std::string::npos; }, 30s))
        << recording().substr(0, 400);
    // Closed during game 2's end card (which takes no Escape), game 3 never begins.
    ASSERT_NO_FATAL_FAILURE(quit(true));

    const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", state}, {"DISPLAY", ":99999"}};
    const auto ostravel = [&](const std::string& option) {
        return support::runProgram(support::binDir() + "/ostravel", {option}, env, scratch.path() + "/out.txt", 60s);
    };
    const support::ProgramRun runs = ostravel("--runs");
    ASSERT_EQ(runs.status, 0) << runs.err;
    const std::vector<std::string> lines = support::linesOf(runs.out);
    ASSERT_EQ(lines.size(), 2u) << runs.out;
    EXPECT_NE(lines[1].find("      2     0  1 lost, 1 given up  [record]"), std::string::npos) << runs.out;
    const support::ProgramRun records = ostravel("--records");
    ASSERT_EQ(records.status, 0) << records.err;
    EXPECT_NE(records.out.find("longest game  "), std::string::npos) << records.out;
    EXPECT_NE(records.out.find("game 1 of the run of "), std::string::npos) << records.out;
}

} // namespace
