// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A storm of window sizes in the real game, from one pixel to 7680x4320, with full
// screen toggled back and forth between them: the game goes on running, then shows
// at full screen the very picture a game started full screen shows, keeps its light
// on the hero in play, and has not piled up memory on the way.
#include "support/game_screen.h"
#include "support/player_game.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

struct Size {
    unsigned width = 0, height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

// The storm: every kind of size a player can drag a window to, each a few times, in
// an order with no pattern the game could settle into.
std::vector<Size> stormSizes(int count) {
    const std::vector<Size> kinds = {{1, 1},     {7680, 4320}, {320, 200}, {641, 401},  {640, 400}, {1000, 300},
                                     {300, 900}, {1920, 1080}, {17, 1023}, {639, 399},  {2, 700},   {1279, 3},
                                     {800, 500}, {4000, 2500}, {333, 211}, {1280, 1023}};
    std::vector<Size> sizes;
    unsigned state = 7;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        sizes.push_back(kinds[(state >> 16) % kinds.size()]);
    }
    return sizes;
}

// Resident memory of a process, in MB (0 when it cannot be read).
long residentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kb = 0;
            fields >> kb;
            return kb / 1024;
        }
    }
    return 0;
}

// Mean brightness (sum of channels) of a square of the picture around a point given
// as fractions of its size.
int brightness(const sf::Image& picture, double fx, double fy) {
    const unsigned side = picture.getSize().y / 10;
    const unsigned left = static_cast<unsigned>(fx * picture.getSize().x) - side / 2;
    const unsigned top = static_cast<unsigned>(fy * picture.getSize().y) - side / 2;
    const sf::Color c = support::meanColour(picture, left, top, side, side);
    return c.r + c.g + c.b;
}

class ResizeStorm : public support::PlayerGameTest {
protected:
    Size screen() {
        const int number = DefaultScreen(x.display());
        return {static_cast<unsigned>(DisplayWidth(x.display(), number)),
                static_cast<unsigned>(DisplayHeight(x.display(), number))};
    }
    Size sizeOf(support::Window w) {
        XWindowAttributes attributes{};
        if (!x.windowExists(w) || !XGetWindowAttributes(x.display(), w, &attributes))
            return {};
        return {static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)};
    }
    // F11 makes the window anew: waits for the new one to show, full screen or not.
    void toggle(bool toFullScreen) {
        const support::Window before = window;
        support::keyDown("F11");
        support::sleepFor(100ms);
        support::keyUp("F11");
        const bool reached = support::waitUntil(
            [&] {
                const auto found = x.waitForWindow("Ostravel", 0ms);
                if (!found || *found == before)
                    return false;
                window = *found;
                return (sizeOf(window) == screen()) == toFullScreen;
            },
            30s);
        ASSERT_TRUE(reached) << "F11 did not make a new window " << (toFullScreen ? "full screen" : "back")
                             << "; stderr:\n"
                             << game->stderrText();
    }
    // The picture once two grabs in a row agree (the title card stands still).
    sf::Image settledPicture() {
        sf::Image last;
        sf::Image now;
        support::waitUntil(
            [&] {
                last = now;
                now = x.grabWindow(window);
                return last.getSize() == now.getSize() && support::differingFraction(last, now, 0) == 0.0;
            },
            30s);
        return now;
    }

    // Makes the window low and wide and waits for the title card drawn at that size:
    // the scene is then drawn at 640x300, and full screen must draw it at 640x400.
    void lowAndWide() {
        x.resize(window, 1000, 300);
        XSync(x.display(), False);
        ASSERT_TRUE(support::waitUntil(
            [&] { return x.grabWindow(window).getSize() == sf::Vector2u(1000, 300) && support::showsTitle(x, window); },
            30s))
            << "the title card is not drawn at 1000x300, see "
            << support::saveArtefact(x.grabScreen(), testName() + "_low_and_wide");
    }

    void storm(const std::vector<Size>& sizes, int fullScreenEvery) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            x.resize(window, sizes[i].width, sizes[i].height);
            XSync(x.display(), False);
            ASSERT_TRUE(game->running()) << "after " << i << " sizes; stderr:\n" << game->stderrText();
            if ((i + 1) % static_cast<std::size_t>(fullScreenEvery) == 0) {
                ASSERT_NO_FATAL_FAILURE(toggle(true));
                ASSERT_NO_FATAL_FAILURE(toggle(false));
            }
        }
    }
};

} // namespace

TEST_F(ResizeStorm, LeavesTheGameRunningWithTheRightPicture) {
    ASSERT_NO_FATAL_FAILURE(openGame());
    ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 30s));
    const long startMb = residentMb(game->pid());

    // A hundred sizes on the title card, full screen and back after every tenth; it
    // begins and ends in a window low and wide, whose picture is lower than full
    // screen's.
    ASSERT_NO_FATAL_FAILURE(lowAndWide());
    ASSERT_NO_FATAL_FAILURE(storm(stormSizes(100), 10));
    ASSERT_NO_FATAL_FAILURE(lowAndWide());
    ASSERT_NO_FATAL_FAILURE(toggle(true));
    const sf::Image stormed = settledPicture();
    ASSERT_EQ(stormed.getSize(), sf::Vector2u(screen().width, screen().height));
    const long stormedMb = residentMb(game->pid());

    // In play: a few more sizes and toggles, then the light is on the hero in the
    // middle of the screen (a light shaped on another size sits elsewhere).
    support::tapKey("space");
    ASSERT_TRUE(support::waitUntil([&] { return !support::showsTitle(x, window); }, 30s));
    ASSERT_NO_FATAL_FAILURE(toggle(false));
    ASSERT_NO_FATAL_FAILURE(storm(stormSizes(12), 6));
    ASSERT_NO_FATAL_FAILURE(toggle(true));
    sf::Image play;
    const bool lit = support::waitUntil(
        [&] {
            play = x.grabWindow(window);
            return brightness(play, 0.5, 0.55) > 2 * brightness(play, 0.25, 0.8);
        },
        10s);
    EXPECT_TRUE(lit) << "the light is not in the middle of the screen, see "
                     << support::saveArtefact(play, testName() + "_play");
    support::tapKey("Escape");
    EXPECT_TRUE(support::endsCleanly(*game, tmp, 30s));

    // The same title card from a game that started full screen and was never resized.
    game = support::startAsPlayer(tmp, {}, support::gameProgram(), {"--fullscreen"});
    const auto found = x.waitForWindow("Ostravel", 30s);
    ASSERT_TRUE(found);
    window = *found;
    ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 30s));
    const sf::Image fresh = settledPicture();
    const long freshMb = residentMb(game->pid());
    const double differing = support::differingFraction(stormed, fresh, 3);
    EXPECT_EQ(differing, 0.0) << "the stormed game's picture differs from a fresh one's, see "
                              << support::saveArtefact(stormed, testName() + "_stormed") << " and "
                              << support::saveArtefact(fresh, testName() + "_fresh");
    // Memory: what the storm's largest window took is given back, and nothing piled
    // up per size (each would keep at least a picture of 1 MB, a hundred of them).
    // Under AddressSanitizer freed memory is held back on purpose for a while, and
    // its leak check at the game's exit stands in for this one.
    std::printf("resident MB: %ld at the start, %ld after the storm, %ld in a fresh full screen game\n", startMb,
                stormedMb, freshMb);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(stormedMb, freshMb + 60) << "resident MB at the start " << startMb << ", after the storm " << stormedMb
                                       << ", fresh full screen " << freshMb;
#endif
    // Closed on its title card, as a player's window manager closes it.
    x.requestClose(window);
    EXPECT_TRUE(support::endsCleanly(*game, tmp, 30s));
}
