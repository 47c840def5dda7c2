// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the real game the way a player does: the title card shows,
// a key press alone does not pass it but its release does, and closing the window or
// a polite kill ends the program with status 0 and no file left behind.
#include "support/game_screen.h"
#include "support/player_game.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

class Startup : public support::PlayerGameTest {
protected:
    void start() {
        ASSERT_NO_FATAL_FAILURE(openGame());
        // Let the first frames reach the screen.
        ASSERT_TRUE(support::waitUntil([&] { return showsTitle(); }, 10s))
            << "title card not shown, see " << support::saveArtefact(x.grabWindow(window), testName() + "_no_title");
    }
    bool showsTitle() { return support::distanceFromTitle(x.grabWindow(window)) < 12.0; }
    void passTitle() {
        support::tapKey("space");
        ASSERT_TRUE(support::waitUntil([&] { return !showsTitle(); }, 5s));
    }
};

} // namespace

TEST_F(Startup, TitleCardWaitsForAReleaseNotAPress) {
    start();
    // The music is copied to one private file while the game runs.
    ASSERT_EQ(tmp.entries().size(), 1u);
    EXPECT_EQ(tmp.entries()[0].rfind("KOR", 0), 0u);
    support::saveArtefact(x.grabWindow(window), "startup_title");

    support::keyDown("space");
    support::sleepFor(700ms);
    EXPECT_TRUE(showsTitle()) << "a key press alone passed the title card";
    support::keyUp("space");
    EXPECT_TRUE(support::waitUntil([&] { return !showsTitle(); }, 5s)) << "the key's release did not pass the title";
    support::saveArtefact(x.grabWindow(window), "startup_after_title");
    x.requestClose(window);
    EXPECT_TRUE(support::endsCleanly(*game, tmp, 20s));
}

TEST_F(Startup, CloseRequestOnTheTitleCardEndsWithStatusZero) {
    start();
    x.requestClose(window);
    EXPECT_TRUE(support::endsCleanly(*game, tmp, 20s));
}

TEST_F(Startup, CloseRequestDuringPlayEndsWithStatusZero) {
    start();
    passTitle();
    support::sleepFor(500ms);
    x.requestClose(window);
    // At once: no victory card after a close.
    EXPECT_TRUE(support::endsCleanly(*game, tmp, support::kEndsBeforeAnyCard));
}

TEST_F(Startup, TerminationSignalsShutDownCleanly) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool afterTitle : {false, true}) {
            SCOPED_TRACE(std::string("signal ") + std::to_string(sig) + (afterTitle ? " during play" : " on title"));
            start();
            if (afterTitle)
                passTitle();
            game->signal(sig);
            // During play at once, with no card. (Once the process has ended, the X
            // server has taken its window away whatever the game did: not checked.)
            ASSERT_TRUE(support::endsCleanly(*game, tmp, afterTitle ? support::kEndsBeforeAnyCard : 20s));
        }
    }
}

TEST(StartupWithoutDisplay, ExplainsAndLeavesNothing) {
    support::TempDir tmp;
    // The display's name is the environment's: shown quoted, never obeyed.
    for (const std::string display : {"", ":987", ":987\x1b]0;owned\x07\x1b[2J"}) {
        SCOPED_TRACE("DISPLAY='" + display + "'");
        const auto game = support::startAsPlayer(tmp, {{"DISPLAY", display}});
        const auto status = game->waitExit(20s);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 1);
        const std::string err = game->stderrText();
        EXPECT_NE(err.find("ostravel: "), std::string::npos) << err;
        EXPECT_NE(err.find("display"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        EXPECT_TRUE(tmp.entries().empty());
    }
}

TEST(StartupWithoutShaders, SaysWhyAndRemovesTheRecordingItMade) {
    support::TempDir tmp, scratch;
    const std::string recording = scratch.path() + "/run.rec";
    // Mesa's drivers leave out the shader extensions on request; the library then finds
    // no shader support, as on an old graphics driver.
    const auto game =
        support::startAsPlayer(tmp, {{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_shader -GL_ARB_fragment_shader"}},
                               support::gameProgram(), {"--record", recording});
    const auto status = game->waitExit(30s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 255);
    const std::string err = game->stderrText();
    EXPECT_NE(err.find("ostravel: the graphics driver cannot run shaders, and the game needs them to light its "
                       "world\n"),
              std::string::npos)
        << err;
    // The same command may be run again on a machine that can.
    EXPECT_FALSE(std::filesystem::exists(recording));
    EXPECT_TRUE(tmp.entries().empty());
}
