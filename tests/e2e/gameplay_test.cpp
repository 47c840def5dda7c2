// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the real game the way a player does, keys sent with xdotool: pass the title,
// walk right and see the picture move, give up with C and see the death card and then a
// new game, leave with Escape; and in another run walk over a potion and cast its spell. The first
// world of every run is the same, so the potion at (23, 27) lies on the diagonal from
// the start: the hero crosses it when he walks down and right from where he begins.
// Also the keyboard controller on a window of our own: keys count only with the focus.
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "support/game_screen.h"
#include "support/player_game.h"
#include "support/x11_session.h"
#include "window/input_controller.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <csignal>
#include <iostream>

using namespace Torv;
namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

sf::Image embeddedImage(ResourceId id) {
    const ResourceBytes bytes = peekResource(embeddedResources(), id);
    sf::Image image;
    image.loadFromMemory(bytes.data, bytes.size);
    return image;
}

bool near(sf::Color a, sf::Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The hero stands at (144, 80) on level ground, in the front pose at the start of a game.
double heroShown(const sf::Image& picture) {
    static const sf::Image hero = embeddedImage(Res::kHeroFront);
    int opaque = 0, matched = 0;
    for (unsigned y = 0; y < 24; ++y) {
        for (unsigned x = 0; x < 24; ++x) {
            const sf::Color h = hero.getPixel(x, y);
            if (h.a != 255) {
                continue;
            }
            ++opaque;
            matched += near(picture.getPixel(144 + x, 80 + y), h, 40) ? 1 : 0;
        }
    }
    return opaque ? static_cast<double>(matched) / opaque : 0.0;
}

// The width of the health bar's blue filling, in pixels.
int healthBarWidth(const sf::Image& picture) {
    int width = 0;
    for (unsigned x = 11; x < 90; ++x) {
        const sf::Color c = picture.getPixel(x, 9);
        width += (c.b > 150 && c.b > c.r + 60) ? 1 : 0;
    }
    return width;
}

// How far the world moved left between two pictures taken close together, in pixels:
// the floor repeats every cell, so only small steps can be told apart.
int shiftBetween(const sf::Image& before, const sf::Image& after) {
    int bestShift = 0;
    double bestError = 1e18;
    for (int s = -7; s <= 7; ++s) {
        double error = 0;
        int count = 0;
        // Below the hero and his marker, inside the fully lit middle of the view.
        for (unsigned y = 125; y < 160; ++y) {
            for (int x = 90; x < 230; ++x) {
                const sf::Color a = before.getPixel(static_cast<unsigned>(x + s), y);
                const sf::Color b = after.getPixel(static_cast<unsigned>(x), y);
                error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                ++count;
            }
        }
        error /= count;
        if (error < bestError - 0.5) {
            bestError = error;
            bestShift = s;
        }
    }
    return bestShift;
}

// Pixels of the fire charge's number that differ from a reference picture.
int fireCountChanges(const sf::Image& reference, const sf::Image& now) {
    int changed = 0;
    for (unsigned y = 10; y < 21; ++y) {
        for (unsigned x = 108; x < 126; ++x) {
            changed += near(reference.getPixel(x, y), now.getPixel(x, y), 60) ? 0 : 1;
        }
    }
    return changed;
}

enum class Outcome { Done, Died, Failed };

class Gameplay : public support::PlayerGameTest {
protected:
    sf::Image grab() { return support::viewPicture(x.grabWindow(window)); }
    void keep(const sf::Image& picture, const std::string& name) { support::saveArtefact(picture, "gameplay_" + name); }

    // Waits for `condition` on the picture, watching for the hero's death card.
    template <typename Condition> Outcome waitAlive(Condition condition, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            const sf::Image now = grab();
            if (support::deathCardShown(now) > 0.8) {
                keep(now, "died");
                return Outcome::Died;
            }
            if (condition(now)) {
                return Outcome::Done;
            }
            // Looking costs the X server time that the game needs more.
            support::sleepFor(100ms);
        }
        return Outcome::Failed;
    }

    void startGame() {
        ASSERT_NO_FATAL_FAILURE(openGame());
        // The game opens its window at 320x200 and only then gives it its start size of
        // 640x400. The player makes it small once it shows the title, when that resize is
        // done: made small any sooner, on a busy machine the game's own resize can come
        // after and leave the window at 640x400, where the smoothed sprites are stretched
        // to twice their size and no longer match their images pixel for pixel.
        ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 30s))
            << "no title card; see " << support::saveArtefact(x.grabWindow(window), "gameplay_no_title");
        // The player clicks into the window and, on this slow software display, makes it
        // small: the picture stays the same 320x200 scene.
        XSetInputFocus(x.display(), window, RevertToParent, CurrentTime);
        x.resize(window, 320, 200);
        XSync(x.display(), False);
        ASSERT_TRUE(support::waitUntil([&] { return x.grabWindow(window).getSize() == sf::Vector2u(320, 200); }, 10s));
        support::sleepFor(1s);
        keep(grab(), "1_title");

        // Pass the title: a game starts with the hero in the middle of the view.
        support::keyDown("space");
        support::sleepFor(200ms);
        support::keyUp("space");
        ASSERT_TRUE(support::waitUntil([&] { return heroShown(grab()) > 0.7; }, 30s))
            << "no game after the title; see " << support::saveArtefact(grab(), "gameplay_no_game")
            << " (the window is " << x.grabWindow(window).getSize().x << "x" << x.grabWindow(window).getSize().y << ")";
    }

    // At once, before the demons gather: down and right across the potion until the
    // fire charge shows 1; then cast it downwards, which spends it.
    Outcome takePotionAndCast() {
        const sf::Image start = grab();
        support::keyDown("d");
        support::keyDown("s");
        const Outcome picked = waitAlive([&](const sf::Image& now) { return fireCountChanges(start, now) > 3; }, 120s);
        support::keyUp("s");
        support::keyUp("d");
        const sf::Image withCharge = grab();
        keep(withCharge, "3_potion_taken");
        if (picked != Outcome::Done) {
            return picked;
        }

        support::keyDown("e");
        support::keyDown("s");
        const Outcome spent = waitAlive([&](const sf::Image& now) { return fireCountChanges(start, now) <= 3; }, 30s);
        support::keyUp("e");
        if (spent != Outcome::Done) {
            support::keyUp("s");
            return spent;
        }
        // The spell lands in the next frame, on the cell in front of him; the rows drawn
        // after it hide most of a level fire cell, so the picture is kept to look at and
        // the landing itself is checked by the scripted games.
        support::sleepFor(300ms);
        support::keyUp("s");
        keep(grab(), "4_fire_cast");
        return Outcome::Done;
    }

    // Walks right briefly, at most a second: the world slides left under the hero. Few
    // pixels, so that the hero still crosses the potion on his way down and right.
    int walkRightBriefly() {
        sf::Image previous = grab();
        int moved = 0;
        support::keyDown("d");
        const auto end = std::chrono::steady_clock::now() + 1s;
        while (std::chrono::steady_clock::now() < end && moved < 4) {
            support::sleepFor(40ms);
            const sf::Image now = grab();
            moved += shiftBetween(previous, now);
            previous = now;
        }
        support::keyUp("d");
        support::sleepFor(200ms);
        const sf::Image walked = grab();
        moved += shiftBetween(previous, walked);
        keep(walked, "2_walked_right");
        return moved;
    }
};

} // namespace

TEST_F(Gameplay, WalkingRightMovesThePictureGivingUpShowsTheDeathCardThenANewGame) {
    startGame();
    if (HasFatalFailure()) {
        return;
    }
    keep(grab(), "2_game_start");
    EXPECT_GT(walkRightBriefly(), 0) << "the picture did not move";
    support::sleepFor(500ms);
    // Alive and well, so the card that follows comes from giving up.
    const sf::Image beforeGivingUp = grab();
    ASSERT_LT(support::deathCardShown(beforeGivingUp), 0.5);
    ASSERT_GE(healthBarWidth(beforeGivingUp), 12) << "the hero is nearly dead already";

    // Give up: the death card at once, and then a new game.
    support::keyDown("c");
    double seen = 0.0;
    const bool card = support::waitUntil(
        [&] {
            const sf::Image now = grab();
            const double shown = support::deathCardShown(now);
            if (shown > seen) {
                seen = shown;
                keep(now, "6_death_card");
            }
            return shown > 0.8;
        },
        30s);
    support::keyUp("c");
    EXPECT_TRUE(card) << "the card after giving up is not the death card; best match " << seen;
    ASSERT_TRUE(
        support::waitUntil([&] { return heroShown(grab()) > 0.7 && support::deathCardShown(grab()) < 0.5; }, 180s))
        << "no new game after the card; see " << support::saveArtefact(grab(), "gameplay_no_next_game");
    keep(grab(), "7_next_game");

    // Escape leaves at once, with no card: status 0, nothing left in the temporary directory.
    support::keyDown("Escape");
    const ::testing::AssertionResult ended = support::endsCleanly(*game, tmp, support::kEndsBeforeAnyCard);
    support::keyUp("Escape");
    EXPECT_TRUE(ended) << "on Escape";
}

TEST_F(Gameplay, ThePotionOnTheWayGivesAChargeThatASpellSpends) {
    // Demons hit by the game clock but walk by frames, so on a machine too busy to draw
    // many frames a second they can kill the hero before he reaches the potion. Each run
    // starts on the same first world, so the player simply starts the game again.
    Outcome outcome = Outcome::Failed;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        startGame();
        if (HasFatalFailure()) {
            return;
        }
        keep(grab(), "2_game_start");
        walkRightBriefly();
        outcome = takePotionAndCast();
        if (outcome != Outcome::Died) {
            break;
        }
        std::cerr << "attempt " << attempt << ": the hero died before casting; starting again\n";
        game->signal(SIGTERM);
        ASSERT_TRUE(game->waitExit(30s));
    }
    ASSERT_EQ(outcome, Outcome::Done) << (outcome == Outcome::Died ? "the hero died every time before casting"
                                                                   : "the potion or the cast never showed");

    // Leave with Escape during play: at once with no card, status 0, nothing left behind.
    support::keyDown("Escape");
    const ::testing::AssertionResult ended = support::endsCleanly(*game, tmp, support::kEndsBeforeAnyCard);
    support::keyUp("Escape");
    EXPECT_TRUE(ended) << "on Escape";
}

// The controller on a window of our own: the keyboard counts only while the window has
// the focus, and Escape closes it while the keys held in that frame are still reported.
TEST(KeyboardFocus, KeysCountOnlyWhileTheWindowHasTheFocus) {
    support::X11Session x;
    sf::RenderWindow window(sf::VideoMode(320, 200), "Ostravel focus test");
    InputController input(window, -1);
    window.display();
    // Nothing has the focus yet on a bare X server: keys go to no game window.
    XSetInputFocus(x.display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x.display(), False);
    support::keyDown("d");
    support::keyDown("e");
    support::sleepFor(200ms);
    input.update();
    EXPECT_EQ(input.flags, 0u) << "keys typed elsewhere moved the hero";

    XSetInputFocus(x.display(), window.getSystemHandle(), RevertToParent, CurrentTime);
    XSync(x.display(), False);
    EXPECT_TRUE(support::waitUntil(
        [&] {
            input.update();
            return window.hasFocus();
        },
        5s));
    input.update();
    EXPECT_EQ(input.flags, Action::MoveRight | Action::CastFire);

    support::keyDown("Escape");
    EXPECT_TRUE(support::waitUntil(
        [&] {
            input.update();
            return !window.isOpen();
        },
        5s))
        << "Escape did not close the window";
    EXPECT_EQ(input.flags, Action::MoveRight | Action::CastFire) << "the closing frame lost its held keys";
    support::keyUp("Escape");
    support::keyUp("e");
    support::keyUp("d");
}
