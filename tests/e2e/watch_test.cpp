// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a recorded run, end to end: the real game is played with keys (a give-up,
// a second game given up at once, then a third) and recorded, then watched in the
// game's window. The watched run ends in the state the played one ended in; the
// viewer's keys land on the frames they should, each state equal to the replay tool's
// at that frame, Page Down to the last game among them (started from where the
// recording says it began, it ends as the played one did, and every game it leaves says
// where it ended), back and forward 5 s come home, and a paused frame shows the replay
// tool's picture of it, again once its window is uncovered. A run that ends on its
// card ends on its last frame. Bad recordings are refused, one without a frame too.
#include "recording/recording.h"
#include "support/game_screen.h"
#include "support/images.h"
#include "support/kept_run.h"
#include "support/player_game.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <tuple>

// After GoogleTest: Xlib's macros clash with it.
#include <X11/Xlib.h>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

void hold(const std::string& key, std::chrono::milliseconds time) {
    support::keyDown(key);
    support::sleepFor(time);
    support::keyUp(key);
}

// "state game=G frame=F ..." -> {G, F}; {0, 0} for any other line.
std::pair<int, int> gameAndFrame(const std::string& state) {
    std::smatch match;
    if (!std::regex_search(state, match, std::regex("^state game=([0-9]+) frame=([0-9]+) "))) {
        return {0, 0};
    }
    return {std::stoi(match[1]), std::stoi(match[2])};
}

// One run of the real game, recorded, and what the replay tool makes of it: the state
// of every frame of every game.
struct RecordedRun {
    std::string problem; // empty when all went well
    std::string path;
    std::vector<std::string> printed; // the game's own state lines
    Torv::Recording recording;
    std::map<std::pair<int, int>, std::string> states;
};

class Watching : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new support::TempDir;
        run_ = new RecordedRun(record());
    }
    static void TearDownTestSuite() {
        delete run_;
        delete scratch_;
    }

    static RecordedRun record() {
        RecordedRun run;
        run.path = scratch_->path() + "/run.rec";
        support::TempDir tmp;
        support::X11Session& x = support::sharedSession();
        support::ProgramWithOutput game(support::binDir() + "/ostravel", {"--record", run.path, "--print-state"},
                                        {{"TMPDIR", tmp.path()}}, scratch_->path() + "/played.txt");
        const auto window = x.waitForWindow("Ostravel", 20s);
        if (!window || !support::passTitle(x, *window)) {
            run.problem = "the game did not start: " + game.process().stderrText();
            return run;
        }
        // In the first world (always the same) this walk keeps away from the demons
        // long enough for 5 s jumps; then give up, give up again early in the second
        // game, and quit early in the third.
        for (const auto& [key, time] : std::vector<std::pair<std::string, std::chrono::milliseconds>>{{"Up", 2500ms},
                                                                                                      {"Left", 1500ms},
                                                                                                      {"Up", 2500ms},
                                                                                                      {"Right", 2000ms},
                                                                                                      {"Up", 2000ms},
                                                                                                      {"Right", 1500ms},
                                                                                                      {"c", 500ms}}) {
            hold(key, time);
        }
        if (!support::waitUntil([&] { return support::readText(run.path).find("\ngame 2 ") != std::string::npos; },
                                60s)) {
            run.problem = "giving up did not lead to a second game";
            return run;
        }
        // The later worlds differ from run to run: walking there might end the game.
        support::sleepFor(1500ms);
        hold("c", 500ms);
        if (!support::waitUntil([&] { return support::readText(run.path).find("\ngame 3 ") != std::string::npos; },
                                60s)) {
            run.problem = "giving up did not lead to a third game";
            return run;
        }
        support::sleepFor(1000ms);
        support::tapKey("Escape");
        const auto status = game.process().waitExit(20s);
        if (!status || *status != 0) {
            run.problem = "the game did not end well (status " + (status ? std::to_string(*status) : "none") +
                          "): " + game.process().stderrText() + game.stdoutText();
            return run;
        }
        run.printed = support::linesOf(game.stdoutText());
        run.recording = Torv::parseRecording(support::readText(run.path));

        const support::ProgramRun replay = support::runProgram(
            support::binDir() + "/ostravel-replay", {"--state-every", "1", run.path, scratch_->path() + "/no-shots"},
            {}, scratch_->path() + "/replayed.txt", 300s);
        if (replay.status != 0) {
            run.problem = "the replay tool failed: " + replay.err;
            return run;
        }
        for (const std::string& line : support::linesOf(replay.out)) {
            run.states[gameAndFrame(line)] = line;
        }
        return run;
    }

    void SetUp() override { ASSERT_TRUE(run_->problem.empty()) << run_->problem; }

    // Starts watching `path` (the newest kept run when empty) with the states printed.
    void watch(const std::string& path, std::map<std::string, std::string> env = {}) {
        std::vector<std::string> args = {"--watch", "--print-state"};
        if (!path.empty()) {
            args.insert(args.begin() + 1, path);
        }
        env["TMPDIR"] = tmp.path();
        viewer = std::make_unique<support::ProgramWithOutput>(support::binDir() + "/ostravel", args, env,
                                                              scratch_->path() + "/watched.txt");
        const auto found = x.waitForWindow("Ostravel", 20s);
        ASSERT_TRUE(found) << "the viewer's window did not appear: " << viewer->process().stderrText();
        window = *found;
    }

    // At the replay tool's size the window's pixels are the replay's own. The window
    // opens at 320x200 and only then takes its start size of 640x400: made small any
    // sooner, on a busy machine that resize comes after and the frames are drawn at
    // 640x400, where the light and the smoothed sprites are not the replay's.
    void takeReplaySize() {
        const auto sizeIs = [&](unsigned width, unsigned height) {
            return support::waitUntil([&] { return x.grabWindow(window).getSize() == sf::Vector2u(width, height); },
                                      30s);
        };
        ASSERT_TRUE(sizeIs(640, 400)) << "the viewer's window never took its start size";
        x.resize(window, 320, 200);
        ASSERT_TRUE(sizeIs(320, 200)) << "the viewer's window was not made small";
        XSync(x.display(), False);
        support::sleepFor(600ms);
    }

    // The replay tool's picture of `frame` of game 1 of the recording at `path`.
    static sf::Image replayShot(const std::string& path, int frame, const std::string& shots) {
        const support::ProgramRun replay = support::runProgram(support::binDir() + "/ostravel-replay",
                                                               {"--shot-every", std::to_string(frame), path, shots}, {},
                                                               scratch_->path() + "/shot.txt", 300s);
        EXPECT_EQ(replay.status, 0) << replay.err;
        char name[48];
        std::snprintf(name, sizeof name, "/game1-frame%06d.png", frame);
        sf::Image shot;
        EXPECT_TRUE(shot.loadFromFile(shots + name));
        return shot;
    }

    // The fraction of the picture above the viewer's line that differs from `expected`.
    static double differsAboveTheLine(const sf::Image& picture, const sf::Image& expected) {
        constexpr unsigned kAboveTheLine = 184;
        if (picture.getSize() != expected.getSize()) {
            return 1.0;
        }
        sf::Image top, expectedTop;
        top.create(320, kAboveTheLine);
        expectedTop.create(320, kAboveTheLine);
        top.copy(picture, 0, 0, {0, 0, 320, static_cast<int>(kAboveTheLine)});
        expectedTop.copy(expected, 0, 0, {0, 0, 320, static_cast<int>(kAboveTheLine)});
        return support::differingFraction(top, expectedTop, 3);
    }

    // Waits for the viewer's picture above its line to come to be `expected`; when it
    // does not, fails with both pictures kept as `name` and `name`_expected.
    void expectPictureComes(const sf::Image& expected, const std::string& name) {
        sf::Image shown;
        support::waitUntil(
            [&] {
                shown = support::viewPicture(x.grabWindow(window));
                return differsAboveTheLine(shown, expected) < 0.001;
            },
            10s);
        EXPECT_LT(differsAboveTheLine(shown, expected), 0.001)
            << support::saveArtefact(shown, name) << " against " << support::saveArtefact(expected, name + "_expected");
    }

    // Whether the viewer's last printed line comes to be `last`, within the time a
    // whole recorded run takes to watch.
    bool printsLast(const std::string& last) {
        return support::waitUntil(
            [&] {
                const std::vector<std::string> lines = support::linesOf(viewer->stdoutText());
                return !lines.empty() && lines.back() == last;
            },
            180s);
    }

    // Presses a viewer's key and returns the viewer's line and the state it printed.
    std::pair<std::string, std::string> press(const std::string& key) {
        const auto count = [&] {
            const std::string text = viewer->stdoutText();
            std::size_t n = 0;
            for (const std::string& line : support::linesOf(text)) {
                n += line.rfind("watch ", 0) == 0 ? 1 : 0;
            }
            // A state line follows each viewer's line; count it only once it is whole.
            return text.empty() || text.back() != '\n' || gameAndFrame(support::linesOf(text).back()).first == 0 ? 0
                                                                                                                 : n;
        };
        const std::size_t before = count();
        support::tapKey(key);
        if (!support::waitUntil([&] { return count() > before; }, 30s)) {
            ADD_FAILURE() << "the viewer did not answer " << key << ": " << viewer->process().stderrText();
            return {};
        }
        const std::vector<std::string> lines = support::linesOf(viewer->stdoutText());
        for (std::size_t i = lines.size(); i-- > 0;) {
            if (lines[i].rfind("watch ", 0) == 0) {
                return {lines[i], i + 1 < lines.size() ? lines[i + 1] : ""};
            }
        }
        return {};
    }

    // The state the replay tool printed at that frame.
    static std::string straight(int game, int frame) {
        const auto found = run_->states.find({game, frame});
        return found == run_->states.end() ? "no such frame" : found->second;
    }

    // The frame on screen at game time `time` of `game`, never before frame 1.
    static int frameAt(int game, sf::Int64 time) {
        const auto& frames = run_->recording.games[static_cast<std::size_t>(game - 1)].frames;
        int frame = 1;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].elapsed.asMicroseconds() <= time) {
                frame = static_cast<int>(i) + 1;
            }
        }
        return frame;
    }
    static sf::Int64 timeOf(int game, int frame) {
        return run_->recording.games[static_cast<std::size_t>(game - 1)]
            .frames[static_cast<std::size_t>(frame - 1)]
            .elapsed.asMicroseconds();
    }

    static support::TempDir* scratch_;
    static RecordedRun* run_;
    support::TempDir tmp;
    support::X11Session& x = support::sharedSession();
    std::unique_ptr<support::ProgramWithOutput> viewer;
    support::Window window = 0;
};

support::TempDir* Watching::scratch_ = nullptr;
RecordedRun* Watching::run_ = nullptr;

TEST_F(Watching, TheWatchedRunEndsInTheStateThePlayedOneEndedIn) {
    ASSERT_EQ(run_->recording.games.size(), 3u);
    ASSERT_EQ(run_->printed.size(), 3u);
    watch(run_->path);
    const std::string last = run_->printed.back();
    ASSERT_TRUE(printsLast(last)) << "watched:\n"
                                  << viewer->stdoutText() << "played:\n"
                                  << last << '\n'
                                  << viewer->process().stderrText();
    // Where games 1 and 2 ended, then where the recording ended.
    EXPECT_EQ(support::linesOf(viewer->stdoutText()), run_->printed);

    // The last frame stays up until the viewer quits.
    support::sleepFor(1500ms);
    EXPECT_TRUE(viewer->process().running());
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(viewer->process(), tmp, 20s));
}

TEST_F(Watching, WithoutAFileTheNewestKeptRunPlays) {
    support::TempDir stateHome;
    const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", stateHome.path()}};
    const support::ProgramRun none = support::runProgram(support::binDir() + "/ostravel", {"--watch"},
                                                         {{"TMPDIR", tmp.path()}, {"XDG_STATE_HOME", stateHome.path()}},
                                                         scratch_->path() + "/none.txt", 20s);
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("there is no kept run to watch"), std::string::npos) << none.err;
    EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;

    // An older kept run and a file of another name, both unreadable: only the newest
    // kept run is opened, and it plays to the end as it was played.
    const std::string folder = support::keptFolder(stateHome.path());
    std::filesystem::create_directories(folder);
    const std::string bad = "ostravel-recording 1\ngame 1\nzz 1\n";
    std::ofstream(folder + "/2026-01-01_00-00-00.ostravel-recording", std::ios::binary) << bad;
    std::ofstream(folder + "/zz-newest.ostravel-recording", std::ios::binary) << bad;
    std::filesystem::copy_file(run_->path, folder + "/2026-01-02_00-00-00.ostravel-recording");
    watch("", env);
    const std::string last = run_->printed.back();
    ASSERT_TRUE(printsLast(last)) << viewer->stdoutText() << viewer->process().stderrText();
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(viewer->process(), tmp, 20s));
}

TEST_F(Watching, TheViewersKeysLandOnTheFramesTheyShould) {
    watch(run_->path);
    ASSERT_NO_FATAL_FAILURE(takeReplaySize());

    std::string line, state;
    std::tie(line, state) = press("space");
    EXPECT_NE(line.find("paused"), std::string::npos) << line;
    int game = 0, frame = 0;
    std::tie(game, frame) = gameAndFrame(state);
    ASSERT_EQ(game, 1) << state;
    EXPECT_EQ(state, straight(1, frame));

    // (key, where the viewer stands in game time after it, from where it stood). A step
    // stands on the frame's own time; the arrows go 5 s from where the viewer stands,
    // and land on the latest frame not past that.
    sf::Int64 at = 0;
    const std::vector<std::pair<std::string, std::function<sf::Int64(sf::Int64)>>> steps = {
        {"period", [&](sf::Int64) { return timeOf(1, frame + 1); }},
        {"period", [&](sf::Int64) { return timeOf(1, frame + 1); }},
        {"Right", [](sf::Int64 t) { return t + 5000000; }},
        {"Right", [](sf::Int64 t) { return t + 5000000; }},
        {"Left", [](sf::Int64 t) { return t - 5000000; }},
        {"Left", [](sf::Int64 t) { return t - 5000000; }},
        {"Right", [](sf::Int64 t) { return t + 5000000; }},
    };
    std::vector<int> landed;
    for (const auto& [key, next] : steps) {
        std::tie(line, state) = press(key);
        at = next(at);
        const int expected = frameAt(1, at);
        EXPECT_EQ(gameAndFrame(state), std::make_pair(1, expected)) << key << " from frame " << frame;
        EXPECT_EQ(state, straight(1, expected)) << key;
        frame = expected;
        landed.push_back(gameAndFrame(state).second);
    }
    EXPECT_EQ(landed[6], landed[4]) << "Left then Right should come back to the frame it left";
    ASSERT_LT(frame, static_cast<int>(run_->recording.games[0].frames.size())) << "game 1 is too short to test in";

    // The speeds stop at x8 and x1/4; the paused frame stays.
    for (int i = 0; i < 4; ++i) {
        std::tie(line, state) = press(i % 2 ? "plus" : "KP_Add");
    }
    EXPECT_NE(line.find("  x8  paused"), std::string::npos) << line;
    for (int i = 0; i < 6; ++i) {
        std::tie(line, state) = press(i % 2 ? "minus" : "KP_Subtract");
    }
    EXPECT_NE(line.find("  x1/4  paused"), std::string::npos) << line;
    EXPECT_EQ(gameAndFrame(state), std::make_pair(1, frame));
    // Taken only now: a state is printed before its picture is shown, and since then
    // the paused frame has been shown again and again.
    const sf::Image paused = support::viewPicture(x.grabWindow(window));

    std::tie(line, state) = press("Next");
    EXPECT_EQ(state, straight(2, 1)) << line;
    std::tie(line, state) = press("Next");
    EXPECT_EQ(state, straight(3, 1)) << line;
    // The last game, reached without playing game 2 out, ends where the played one did.
    std::tie(line, state) = press("Next");
    EXPECT_NE(line.find("end of recording"), std::string::npos) << line;
    EXPECT_EQ(state, run_->printed.back());
    // Every game Page Down left said where it ended, though the next began on its own.
    const std::string printed = viewer->stdoutText();
    for (int skipped = 1; skipped <= 2; ++skipped) {
        const int last = static_cast<int>(run_->recording.games[static_cast<std::size_t>(skipped - 1)].frames.size());
        EXPECT_NE(printed.find(straight(skipped, last) + "\n"), std::string::npos) << "the end of game " << skipped;
    }
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(viewer->process(), tmp, 20s));

    // The paused frame is the replay tool's picture of it, but for the viewer's line.
    const sf::Image expected = replayShot(run_->path, frame, scratch_->path() + "/shots");
    EXPECT_LT(differsAboveTheLine(paused, expected), 0.001)
        << support::saveArtefact(paused, "watch_paused") << " against "
        << support::saveArtefact(expected, "watch_paused_expected");
}

TEST_F(Watching, ARunThatEndsOnItsCardEndsOnItsLastFrame) {
    // Game 1 alone, given up: the recording ends where its death card does.
    const std::string text = support::readText(run_->path);
    const std::size_t second = text.find("\ngame 2 ");
    ASSERT_NE(second, std::string::npos);
    const std::string path = scratch_->path() + "/one.rec";
    std::ofstream(path, std::ios::binary) << text.substr(0, second + 1);
    const int last = static_cast<int>(run_->recording.games[0].frames.size());
    ASSERT_NE(straight(1, last).find(" lost=1"), std::string::npos) << straight(1, last);
    const sf::Image expected = replayShot(path, last, scratch_->path() + "/last-shots");

    for (const bool pageDown : {false, true}) {
        SCOPED_TRACE(pageDown ? "Page Down to the end" : "watched to the end");
        watch(path);
        ASSERT_NO_FATAL_FAILURE(takeReplaySize());
        std::string line;
        if (pageDown) {
            line = press("Next").first;
        } else {
            // At x8, and asked where it stands (at x8 still) until the card is over.
            for (int i = 0; i < 3; ++i) {
                press("plus");
            }
            support::waitUntil(
                [&] {
                    line = press("plus").first;
                    return line.find("end of recording") != std::string::npos;
                },
                60s);
        }
        EXPECT_NE(line.find("end of recording"), std::string::npos) << line;
        // The line is printed before its picture is shown.
        expectPictureComes(expected, "watch_ended");
        support::tapKey("Escape");
        EXPECT_TRUE(support::endsCleanly(viewer->process(), tmp, 20s));
    }
}

TEST_F(Watching, APausedViewerShowsItsPictureAgainWhenUncovered) {
    watch(run_->path);
    ASSERT_NO_FATAL_FAILURE(takeReplaySize());
    std::string line = press("space").first;
    ASSERT_NE(line.find("paused"), std::string::npos) << line;
    // Asked once more: the paused picture has been shown by the time this is answered.
    press("minus");
    const sf::Image paused = support::viewPicture(x.grabWindow(window));

    // Covered whole by another window, the pointer away from both, then uncovered: the
    // viewer draws nothing while paused, but what came to light is drawn again.
    Display* display = x.display();
    const ::Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, 1270, 1015);
    const ::Window cover =
        XCreateSimpleWindow(display, root, 0, 0, 1200, 1000, 0, WhitePixel(display, 0), WhitePixel(display, 0));
    XMapRaised(display, cover);
    XSync(display, False);
    const sf::Image white = [&] {
        sf::Image image;
        image.create(paused.getSize().x, paused.getSize().y, sf::Color::White);
        return image;
    }();
    EXPECT_TRUE(support::waitUntil(
        [&] { return differsAboveTheLine(support::viewPicture(x.grabWindow(window)), white) < 0.001; }, 10s))
        << "the cover did not come over the viewer";
    XDestroyWindow(display, cover);
    XSync(display, False);
    expectPictureComes(paused, "watch_uncovered");
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(viewer->process(), tmp, 20s));
}

TEST_F(Watching, BadRecordingsAreRefusedOrPlayAsFarAsTheyGo) {
    const std::string text = support::readText(run_->path);
    const std::size_t game2 = text.find("\ngame 2 ") + 1;
    ASSERT_NE(game2, 0u);
    // Game 1 without its last 30 lines (frames and the checks among them): the game
    // goes on where the recording ends it.
    std::size_t cut = game2;
    for (int i = 0; i < 30; ++i) {
        cut = text.rfind('\n', cut - 2) + 1;
    }
    const std::string parting = text.substr(0, cut) + text.substr(game2);
    const int shortened = static_cast<int>(Torv::parseRecording(parting).games[0].frames.size());
    // Cut inside its last line, which is the check of the last frame or that frame.
    const std::string cutShort = text.substr(0, text.size() - 3);
    const int lastWhole = static_cast<int>(Torv::parseRecording(cutShort).games.back().frames.size());

    struct Case {
        std::string name;
        std::string text;
        int status;
        std::string message;  // on standard error
        std::string endState; // the last state printed, for a recording that plays
    };
    const std::vector<Case> cases = {
        {"malformed", "ostravel-recording 1\ngame 1\n0 16667\nzz 33334\n", 2, "line 4: ", ""},
        {"newer", "ostravel-recording 9\ngame 1\n0 16667\n", 2, "newer than this program reads", ""},
        {"no game", "ostravel-recording 1\n", 2, "holds no game to watch", ""},
        {"no frame", "ostravel-recording 1\ngame 1\n", 2, "holds no game to watch", ""},
        {"cut short", cutShort, 0, "", straight(3, lastWhole)},
        {"parting", parting, 1,
         "game 1 goes on past frame " + std::to_string(shortened) + ", where the recording ends it",
         straight(1, shortened)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch_->path() + "/" + c.name + ".rec";
        std::ofstream(path, std::ios::binary) << c.text;
        if (c.endState.empty()) {
            const support::ProgramRun refused =
                support::runProgram(support::binDir() + "/ostravel", {"--watch", path}, {{"TMPDIR", tmp.path()}},
                                    scratch_->path() + "/refused.txt", 20s);
            EXPECT_EQ(refused.status, c.status);
            EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
            continue;
        }
        watch(path);
        ASSERT_TRUE(printsLast(c.endState)) << viewer->stdoutText() << viewer->process().stderrText();
        support::sleepFor(500ms);
        EXPECT_TRUE(viewer->process().running()) << "the last frame should stay up";
        support::tapKey("Escape");
        const auto status = viewer->process().waitExit(20s);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, c.status) << viewer->process().stderrText();
        EXPECT_NE(viewer->process().stderrText().find(c.message), std::string::npos) << viewer->process().stderrText();
        EXPECT_TRUE(tmp.entries().empty());
    }
}

} // namespace
