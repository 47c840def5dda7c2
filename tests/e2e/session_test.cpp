// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real game under what a desktop does to it: a polite kill while an end card plays,
// the window squeezed to one pixel, blown up past the screen, minimised and restored in
// the middle of play (by a player who keeps the game running when its window loses the
// focus), and a machine with neither a sound card nor a game pad.
#include "support/game_screen.h"
#include "support/player_game.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

// Lines the virtual display makes SFML print whatever the game does: the OpenGL context
// it gives is not quite the one the window asks for (SFML prints both). That it cannot
// set vertical sync is the game's to say, and only to a player who asked for it.
bool isDisplayNotice(const std::string& line) {
    return line.rfind("Warning: The created OpenGL context", 0) == 0 || line.rfind("Requested: version", 0) == 0 ||
           line.rfind("Created: version", 0) == 0;
}

std::vector<std::string> otherLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && !isDisplayNotice(line))
            lines.push_back(line);
    }
    return lines;
}

class Session : public support::PlayerGameTest {
protected:
    void start(const std::map<std::string, std::string>& extraEnv = {}) {
        ASSERT_NO_FATAL_FAILURE(openGame(extraEnv));
        ASSERT_TRUE(support::passTitle(x, window)) << "stderr:\n" << game->stderrText();
    }
    // Sizes the window and waits for the game to draw at the new size.
    void resizeTo(unsigned width, unsigned height) {
        x.resize(window, width, height);
        XSync(x.display(), False);
        support::sleepFor(600ms);
    }
};

} // namespace

TEST_F(Session, TerminationSignalsDuringTheEndCardShutDownCleanly) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        start();
        // Giving up starts the death card, which plays for about five seconds. The key
        // is read as held, once a frame: a tap may fall between two frames.
        support::keyDown("c");
        support::sleepFor(300ms);
        support::keyUp("c");
        sf::Image card;
        ASSERT_TRUE(support::waitUntil(
            [&] {
                card = x.grabWindow(window);
                return support::deathCardShown(support::viewPicture(card)) > 0.8;
            },
            3s))
            << "no death card after giving up; see " << support::saveArtefact(card, "session_no_card");
        support::saveArtefact(card, "session_end_card_" + std::to_string(sig));
        // Early in the card, which has seconds left to run: the game closes its window
        // at once (0.1 to 0.8 s on a busy machine), checked before the process is
        // reaped; a card that played on would keep the window up to its end.
        game->signal(sig);
        EXPECT_TRUE(support::waitUntil([&] { return !x.windowExists(window); }, 2s))
            << "the window stayed up after the signal: the card played on";
        ASSERT_TRUE(support::endsCleanly(*game, tmp, support::kEndsBeforeAnyCard));
    }
}

TEST_F(Session, ResizingAndMinimisingDuringPlayKeepsTheGameScaled) {
    // Minimising takes the focus away, which would pause the game: this player turned
    // that off, so the game goes on drawing its scene throughout.
    support::TempDir config;
    ASSERT_EQ(::mkdir((config.path() + "/ostravel").c_str(), 0700), 0);
    std::ofstream(config.path() + "/ostravel/settings.ini") << "pause_on_focus_loss = false\n";
    start({{"XDG_CONFIG_HOME", config.path()}});
    // Compared at once, while the hero still lives: an end card is drawn over whatever
    // the window holds, and after a resize that is black. The light is worked out in
    // window pixels, so pictures are compared at sizes the light was set up for.
    resizeTo(1280, 800);
    sf::Image doubled;
    // The next frames fill the grown window; on a busy machine they may take a while.
    ASSERT_TRUE(support::waitUntil(
        [&] {
            doubled = x.grabWindow(window);
            return support::colourDistance(support::meanColour(doubled, 640, 400, 640, 400), sf::Color::Black) > 15;
        },
        15s))
        << "the grown window stays black where the old size ended";
    ASSERT_EQ(doubled.getSize(), sf::Vector2u(1280, 800));
    resizeTo(640, 400);
    sf::Image back;
    const bool stretched = support::waitUntil(
        [&] {
            back = x.grabWindow(window);
            return support::viewDistance(doubled, back) < 20.0;
        },
        15s);
    support::saveArtefact(doubled, "session_1280x800");
    support::saveArtefact(back, "session_640x400");
    EXPECT_TRUE(stretched) << "the picture does not stretch with the window: " << support::viewDistance(doubled, back);

    resizeTo(1, 1);
    ASSERT_TRUE(game->running()) << game->stderrText();
    resizeTo(4000, 3000);
    ASSERT_TRUE(game->running()) << game->stderrText();
    support::saveArtefact(x.grabWindow(window), "session_4000x3000");
    resizeTo(640, 400);

    // Minimised (a window manager unmaps an iconified window) and restored.
    XIconifyWindow(x.display(), window, DefaultScreen(x.display()));
    XUnmapWindow(x.display(), window);
    XSync(x.display(), False);
    support::sleepFor(800ms);
    ASSERT_TRUE(game->running()) << game->stderrText();
    XMapWindow(x.display(), window);
    XSync(x.display(), False);
    support::sleepFor(800ms);
    ASSERT_TRUE(game->running()) << game->stderrText();
    EXPECT_EQ(x.grabWindow(window).getSize(), sf::Vector2u(640, 400));
    // And the game still draws its scene, stretched as before all this (or, should the
    // demons have caught the hero meanwhile, his death card).
    sf::Image restored;
    const bool drawn = support::waitUntil(
        [&] {
            restored = x.grabWindow(window);
            return support::viewDistance(back, restored) < 20.0 ||
                   support::deathCardShown(support::viewPicture(restored)) > 0.8;
        },
        15s);
    support::saveArtefact(restored, "session_restored");
    EXPECT_TRUE(drawn) << "after the resizes and the minimising the picture is not the game's: "
                       << support::viewDistance(back, restored);

    x.requestClose(window);
    EXPECT_TRUE(support::endsCleanly(*game, tmp, 30s));
}

TEST_F(Session, WithoutSoundCardOrPadTheGamePlaysSilentlyAndQuietly) {
    // No driver chosen from outside, no sound server, no sound card: the game picks
    // silence itself. The virtual display has no game pad.
    start({{"ALSOFT_DRIVERS", ""}, {"PULSE_SERVER", ""}, {"XDG_RUNTIME_DIR", tmp.path() + "/none"}});
    support::keyDown("Right");
    support::sleepFor(1500ms);
    support::keyUp("Right");
    // A whole game: giving up, the death card, and the next game.
    support::keyDown("c");
    support::sleepFor(300ms);
    support::keyUp("c");
    support::sleepFor(7s);
    ASSERT_TRUE(game->running()) << game->stderrText();
    x.requestClose(window);
    EXPECT_TRUE(support::endsCleanly(*game, tmp, 30s));
    EXPECT_TRUE(otherLines(game->stderrText()).empty()) << "standard error:\n" << game->stderrText();
}
