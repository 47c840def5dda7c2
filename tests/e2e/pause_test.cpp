// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pausing the real game: with P, and by activating another window under a real window
// manager. While paused nothing of the game runs: the state at quit is the state the
// game paused in, the picture stays still and dimmed, the game clock does not count
// the pause, and the recording replays to the same states. Under the window manager
// too, Escape backs out one level at a time: from a key awaited, from the options to
// the pause card, and at the title card it quits with no game and no recording; the
// title card shows the player's own keys.
#include "support/game_screen.h"
#include "support/images.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"
#include "support/x_command.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "support/window_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

// The frame lines of the recording's first game: their game times, in microseconds.
// A frame line is the held actions in hexadecimal and the time; the others (the
// format, the version, the games' starts, the checks) are words first.
std::vector<long long> frameTimes(const std::string& recording) {
    std::istringstream in(recording);
    std::vector<long long> times;
    int games = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("game ", 0) == 0 && ++games > 1) {
            break;
        }
        std::istringstream fields(line);
        std::string flags, time, more;
        if (games == 1 && fields >> flags >> time && !(fields >> more) &&
            flags.find_first_not_of("0123456789abcdef") == std::string::npos &&
            time.find_first_not_of("0123456789") == std::string::npos) {
            times.push_back(std::stoll(time));
        }
    }
    return times;
}

// "state game=1 frame=94 ..." -> 94
int frameOf(const std::string& state) {
    const std::size_t at = state.find(" frame=");
    return at == std::string::npos ? -1 : std::stoi(state.substr(at + 7));
}

class Paused : public ::testing::Test {
protected:
    void start(bool play = true, const std::map<std::string, std::string>& env = {}) {
        std::map<std::string, std::string> all = env;
        all["TMPDIR"] = tmp.path();
        game = std::make_unique<support::ProgramWithOutput>(
            support::binDir() + "/ostravel", std::vector<std::string>{"--print-state", "--record", recordPath()}, all,
            scratch.path() + "/game.txt");
        const auto found = x.waitForWindow("Ostravel", 30s);
        ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << game->process().stderrText();
        window = *found;
        if (play) {
            ASSERT_TRUE(support::passTitle(x, window)) << game->process().stderrText();
        } else {
            ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 30s));
        }
    }
    void walk(std::chrono::milliseconds time) {
        support::keyDown("Right");
        support::sleepFor(time);
        support::keyUp("Right");
    }
    // Waits for the game to print its `count`-th state line, and returns it.
    std::string stateLine(std::size_t count) {
        support::waitUntil([&] { return support::linesOf(game->stdoutText()).size() >= count; }, 20s);
        const std::vector<std::string> lines = support::linesOf(game->stdoutText());
        return lines.size() >= count ? lines[count - 1] : "";
    }
    // While paused the picture holds still: the pause card is up once the state is
    // printed, and a look a second later sees the same.
    void expectStandingStill(const std::string& why) {
        const sf::Image first = x.grabWindow(window);
        support::sleepFor(1000ms);
        const sf::Image second = x.grabWindow(window);
        EXPECT_LT(support::differingFraction(first, second, 3), 0.001)
            << why << ": the picture moved while paused, see " << support::saveArtefact(first, "paused_" + why)
            << " and " << support::saveArtefact(second, "paused_" + why + "_later");
    }
    void expectEndsAt(const std::string& state) {
        const auto status = game->process().waitExit(20s);
        ASSERT_TRUE(status) << "the game did not end";
        EXPECT_EQ(*status, 0) << game->process().stderrText();
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
        EXPECT_EQ(support::lastLine(game->stdoutText()), state) << "frames ran while paused";
        EXPECT_EQ(frameTimes(support::readText(recordPath())).size(), static_cast<std::size_t>(frameOf(state)));
        const support::ProgramRun r =
            support::runProgram(support::binDir() + "/ostravel-replay", {recordPath(), scratch.path() + "/shots"}, {},
                                scratch.path() + "/replay.txt", 300s);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(support::lastLine(r.out), state) << "the recording of a paused run replays elsewhere";
    }
    std::string recordPath() const { return scratch.path() + "/run.rec"; }

    support::TempDir tmp, scratch;
    support::X11Session& x = support::sharedSession();
    std::unique_ptr<support::ProgramWithOutput> game;
    support::Window window = 0;
};

TEST_F(Paused, WithPNothingRunsAndTheGameClockLeavesThePauseOut) {
    ASSERT_NO_FATAL_FAILURE(start());
    walk(500ms);
    const sf::Image playing = x.grabWindow(window);
    support::tapKey("p");
    const std::string first = stateLine(1);
    ASSERT_EQ(first.rfind("state game=1 frame=", 0), 0u) << "no state printed as the game paused";
    ASSERT_NE(first.find(" lost=0 "), std::string::npos) << "the game ended instead: " << first;
    expectStandingStill("first");
    // The scene stays up, dimmed under the card.
    const sf::Image paused = x.grabWindow(window);
    const sf::Color before = support::meanColour(playing, 0, 0, playing.getSize().x, playing.getSize().y / 4);
    const sf::Color after = support::meanColour(paused, 0, 0, paused.getSize().x, paused.getSize().y / 4);
    EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) * 3 / 4)
        << "not dimmed, see " << support::saveArtefact(paused, "paused_not_dimmed");
    EXPECT_GT(after.r + after.g + after.b, 0) << "the scene is gone";

    support::tapKey("p");
    walk(400ms);
    support::tapKey("Pause");
    const std::string second = stateLine(2);
    ASSERT_GT(frameOf(second), frameOf(first)) << "no frame ran after playing on";
    expectStandingStill("second");
    support::tapKey("Escape");
    expectEndsAt(second);

    // The frame after the first pause came 1/60 s of game time after the one before
    // it, not the second and more that the pause lasted.
    const std::vector<long long> times = frameTimes(support::readText(recordPath()));
    const std::size_t pausedAt = static_cast<std::size_t>(frameOf(first));
    ASSERT_GT(times.size(), pausedAt);
    EXPECT_LT(times[pausedAt] - times[pausedAt - 1], 500000) << "the game clock ran on while paused";
}

using support::WindowManager;

TEST_F(Paused, ByAnotherWindowTakingTheFocusUnderAWindowManager) {
    WindowManager manager(x);
    ASSERT_TRUE(manager.running()) << "evilwm did not start (scripts/install-deps.sh --tests installs it)";
    // Another program's window, away from where the game opens.
    Display* display = x.display();
    const ::Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 1000, 850, 200, 100, 0, 0,
                                               WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, other, "another program");
    XMapWindow(display, other);
    XFlush(display);

    ASSERT_NO_FATAL_FAILURE(start());
    walk(500ms);
    const support::CommandResult away = support::runXCommand("xdotool windowactivate --sync " + std::to_string(other));
    ASSERT_EQ(away.status, 0) << away.output;
    const std::string paused = stateLine(1);
    ASSERT_EQ(paused.rfind("state game=1 frame=", 0), 0u) << "losing the focus did not pause the game";
    ASSERT_NE(paused.find(" lost=0 "), std::string::npos) << "losing the focus did not pause the game: " << paused;
    expectStandingStill("focus");
    x.requestClose(window);
    expectEndsAt(paused);
    XDestroyWindow(display, other);
    XFlush(display);
}

// The picture holds still for a moment and is then taken: the card drawn last.
sf::Image settled(support::X11Session& x, support::Window window) {
    support::sleepFor(700ms);
    return x.grabWindow(window);
}

TEST_F(Paused, EscapeCancelsAKeyAwaitedThenGoesBackToThePauseCardUnderAWindowManager) {
    WindowManager manager(x);
    ASSERT_TRUE(manager.running()) << "evilwm did not start (scripts/install-deps.sh --tests installs it)";
    support::TempDir config;
    ASSERT_NO_FATAL_FAILURE(start(true, {{"XDG_CONFIG_HOME", config.path()}}));
    // No settings file yet: the first game says in its bottom left corner how to pause.
    const sf::Image view = support::viewPicture(x.grabWindow(window));
    int hint = 0;
    for (unsigned y = 184; y < 198; ++y) {
        for (unsigned column = 2; column < 100; ++column) {
            const sf::Color c = view.getPixel(column, y);
            hint += c.r > 200 && c.g > 170 && c.b < 150;
        }
    }
    EXPECT_GT(hint, 20) << "no \"P: pause and options\", see " << support::saveArtefact(view, "first_start_hint");
    walk(300ms);
    support::tapKey("p");
    const std::string first = stateLine(1);
    ASSERT_NE(first.find(" lost=0 "), std::string::npos) << "the game did not pause: " << first;
    support::tapKey("Down");
    const sf::Image card = settled(x, window);

    // The options; down to the fire spell's row, whose key is awaited, then Escape.
    support::tapKey("Return");
    const sf::Image options = settled(x, window);
    EXPECT_GT(support::differingFraction(card, options, 3), 0.02)
        << "the options did not open, see " << support::saveArtefact(options, "escape_options");
    for (int row = 0; row < 9; ++row) {
        support::tapKey("Down");
    }
    support::tapKey("Return");
    support::tapKey("Escape");
    support::sleepFor(500ms);
    ASSERT_TRUE(game->process().running()) << "Escape during a key awaited ended the game";
    // A key now is no longer taken for fire: the wait is over.
    support::tapKey("k");
    support::tapKey("Escape");
    const sf::Image back = settled(x, window);
    ASSERT_TRUE(game->process().running()) << "Escape on the options ended the game";
    EXPECT_LT(support::differingFraction(card, back, 3), 0.01)
        << "Escape did not go back to the pause card, see " << support::saveArtefact(back, "escape_back") << " and "
        << support::saveArtefact(card, "escape_card");
    // The first game wrote the settings as they stand, so the hint is not shown again;
    // the key awaited and cancelled is not among them.
    const std::string settingsText = support::readText(config.path() + "/ostravel/settings.ini");
    EXPECT_NE(settingsText.find("key.fire = "), std::string::npos) << "no settings written: " << settingsText;
    EXPECT_EQ(settingsText.find(" = K\n"), std::string::npos) << "a key was changed: " << settingsText;

    // "play on", and the game goes on.
    support::tapKey("Up");
    support::tapKey("Return");
    walk(400ms);
    support::tapKey("p");
    const std::string second = stateLine(2);
    EXPECT_GT(frameOf(second), frameOf(first)) << "no frame ran after playing on";
    support::tapKey("Escape");
    expectEndsAt(second);
}

TEST_F(Paused, TheTitleCardShowsThePlayersKeysAndEscapeThereQuitsWithNothingKept) {
    WindowManager manager(x);
    ASSERT_TRUE(manager.running()) << "evilwm did not start (scripts/install-deps.sh --tests installs it)";
    // An AZERTY player's keys: Z Q S D.
    support::TempDir config, state;
    std::filesystem::create_directories(config.path() + "/ostravel");
    std::ofstream(config.path() + "/ostravel/settings.ini") << "key.walk_up = Z\nkey.walk_left = Q\n";
    ASSERT_NO_FATAL_FAILURE(start(false, {{"XDG_CONFIG_HOME", config.path()}, {"XDG_STATE_HOME", state.path()}}));
    const sf::Image own = support::viewPicture(settled(x, window));
    support::tapKey("Escape");
    const auto status = game->process().waitExit(20s);
    ASSERT_TRUE(status) << "Escape on the title card did not quit";
    EXPECT_EQ(*status, 0) << game->process().stderrText();
    EXPECT_EQ(game->stdoutText(), "") << "a game was played";
    EXPECT_FALSE(std::filesystem::exists(recordPath())) << "a recording of no game was kept";
    EXPECT_TRUE(state.entries().empty()) << "kept " << state.entries().front();
    EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();

    // With the first keys, the card differs in the walking line alone: Z Q for W A.
    support::TempDir firstConfig;
    ASSERT_NO_FATAL_FAILURE(start(false, {{"XDG_CONFIG_HOME", firstConfig.path()}}));
    const sf::Image first = support::viewPicture(settled(x, window));
    x.requestClose(window);
    ASSERT_TRUE(game->process().waitExit(20s));
    const auto differingRows = [&](unsigned top, unsigned bottom) {
        int count = 0;
        for (unsigned y = top; y < bottom; ++y) {
            for (unsigned column = 0; column < 320; ++column) {
                count += support::colourDistance(own.getPixel(column, y), first.getPixel(column, y)) > 30;
            }
        }
        return count;
    };
    EXPECT_GT(differingRows(124, 136), 10)
        << "the title card shows the same keys, see " << support::saveArtefact(own, "title_zqsd") << " and "
        << support::saveArtefact(first, "title_wasd");
    EXPECT_EQ(differingRows(0, 124) + differingRows(136, 200), 0)
        << "more than the walking line changed, see " << support::saveArtefact(own, "title_zqsd") << " and "
        << support::saveArtefact(first, "title_wasd");
}

} // namespace
