// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's overlay drawn for real over a plain picture: the help darkens a panel
// in the middle with the keys written on it and leaves the rest of the picture alone;
// the actions held show beside the corner line, each arrow where its way points and
// each spell in its colour, those not held dim; the longest line with the actions
// beside it still fits the picture's width, a clip's marks and progress on a line of
// their own above it.
#include "assets/text_store.h"
#include "support/images.h"
#include "viewer/watch_overlay.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Torv;
namespace support = Torv::Test;

const sf::Color kPicture(60, 150, 90);

bool near(sf::Color a, sf::Color b) {
    const auto close = [](int x, int y) { return std::abs(x - y) <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

class OverlayDrawn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target.create(320, 200)); }

    sf::Image drawn(const WatchStatus& status) {
        target.clear(kPicture);
        overlay.draw(target, status);
        target.display();
        return target.getTexture().copyToImage();
    }

    static int count(const sf::Image& image, sf::IntRect area, const std::function<bool(sf::Color)>& is) {
        int n = 0;
        for (int y = area.top; y < area.top + area.height; ++y) {
            for (int x = area.left; x < area.left + area.width; ++x) {
                n += is(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))) ? 1 : 0;
            }
        }
        return n;
    }

    // The mean place of the pixels white in `a` and not in `b`.
    static sf::Vector2f whiteOnlyIn(const sf::Image& a, const sf::Image& b) {
        sf::Vector2f sum;
        int n = 0;
        for (unsigned y = 150; y < 200; ++y) {
            for (unsigned x = 0; x < 320; ++x) {
                if (near(a.getPixel(x, y), WatchOverlay::kHeld) && !near(b.getPixel(x, y), WatchOverlay::kHeld)) {
                    sum += sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
                    ++n;
                }
            }
        }
        EXPECT_GT(n, 4) << "no arrow lit";
        return n ? sum / static_cast<float>(n) : sum;
    }

    sf::RenderTexture target;
    TextStore texts;
    WatchOverlay overlay{texts};
};

TEST_F(OverlayDrawn, TheHelpShowsTheKeysOverThePictureUntilItCloses) {
    WatchStatus status;
    const sf::Image without = drawn(status);
    status.help = true;
    const sf::Image with = drawn(status);
    const sf::IntRect middle(100, 60, 120, 60);
    const auto dark = [](sf::Color c) { return c.r + c.g + c.b < (kPicture.r + kPicture.g + kPicture.b) / 3; };
    const auto bright = [](sf::Color c) { return c.r + c.g + c.b > 600; };
    EXPECT_EQ(count(without, middle, dark), 0) << support::saveArtefact(without, "watch_help_closed");
    // Mostly the darkened picture, with the keys written on it.
    EXPECT_GT(count(with, middle, dark), middle.width * middle.height / 2) << support::saveArtefact(with, "watch_help");
    EXPECT_GT(count(with, middle, bright), 100) << support::saveArtefact(with, "watch_help");
    // The corners of the picture stay as they were.
    for (const sf::Vector2u at : {sf::Vector2u(2, 2), sf::Vector2u(317, 2), sf::Vector2u(317, 197)}) {
        EXPECT_EQ(with.getPixel(at.x, at.y), kPicture) << at.x << "," << at.y;
    }
}

TEST_F(OverlayDrawn, TheActionsHeldShowBesideTheLineEachWhereItPoints) {
    WatchStatus status;
    status.actions = Action::MoveLeft | Action::CastWater;
    const auto is = [](sf::Color color) { return [color](sf::Color c) { return near(c, color); }; };
    const sf::IntRect line(0, 180, 320, 20);
    // Not asked for, none shows.
    const sf::Image hidden = drawn(status);
    EXPECT_EQ(count(hidden, line, is(WatchOverlay::kWater)), 0);
    EXPECT_EQ(count(hidden, line, is(WatchOverlay::kNotHeld)), 0);

    status.showActions = true;
    const sf::Image shown = drawn(status);
    EXPECT_GE(count(shown, line, is(WatchOverlay::kWater)), 12) << support::saveArtefact(shown, "watch_actions");
    EXPECT_EQ(count(shown, line, is(WatchOverlay::kFire)), 0) << "a spell not cast lit";
    EXPECT_EQ(count(shown, line, is(WatchOverlay::kStone)), 0) << "a spell not cast lit";
    // Three arrows and two spells dim.
    EXPECT_GE(count(shown, line, is(WatchOverlay::kNotHeld)), 3 * 6 + 2 * 12);

    const auto held = [&](ActionFlags actions) {
        status.actions = actions;
        return drawn(status);
    };
    const sf::Image left = held(Action::MoveLeft), right = held(Action::MoveRight);
    const sf::Image up = held(Action::MoveUp), down = held(Action::MoveDown);
    EXPECT_LT(whiteOnlyIn(left, right).x + 4.f, whiteOnlyIn(right, left).x);
    EXPECT_LT(whiteOnlyIn(up, down).y + 4.f, whiteOnlyIn(down, up).y);
    const sf::Image fire = held(Action::CastFire), stone = held(Action::CastStone);
    EXPECT_GE(count(fire, line, is(WatchOverlay::kFire)), 12) << support::saveArtefact(fire, "watch_actions_fire");
    EXPECT_GE(count(stone, line, is(WatchOverlay::kStone)), 12);
}

TEST_F(OverlayDrawn, TheLongestLineWithTheActionsFitsThePicture) {
    WatchStatus status;
    status.game = 147;
    status.games = 147;
    status.time = sf::seconds(5999.f);
    status.length = sf::seconds(5999.f);
    status.ended = "the game parts from the recording here";
    status.showActions = true;
    status.actions = Action::MoveRight | Action::CastStone;
    // Marks, which go on the line above.
    status.marks = "[99:58 ]99:59 in game 146";
    const sf::Image shown = drawn(status);
    // The line's backing ends before the picture's right edge.
    EXPECT_EQ(shown.getPixel(319, 195), kPicture) << support::saveArtefact(shown, "watch_longest_line");
    EXPECT_GE(count(shown, {0, 180, 320, 20}, [](sf::Color c) { return near(c, WatchOverlay::kStone); }), 12);
}

// A clip's marks and the clip being made have a line of their own right above the
// corner line, which keeps its width; the picture above is left alone.
TEST_F(OverlayDrawn, TheClipsLineStandsAboveTheCornerLine) {
    WatchStatus status;
    status.marks = "[0:05 ]0:09";
    status.clip = "making a clip  45%";
    const sf::Image shown = drawn(status);
    const auto backed = [](sf::Color c) { return c != kPicture; };
    // The corner line's rows, and the clip's just above them.
    EXPECT_GT(count(shown, {0, 188, 60, 12}, backed), 300) << support::saveArtefact(shown, "watch_clip_line");
    EXPECT_GT(count(shown, {0, 176, 60, 12}, backed), 300) << support::saveArtefact(shown, "watch_clip_line");
    EXPECT_EQ(count(shown, {0, 0, 320, 170}, backed), 0) << support::saveArtefact(shown, "watch_clip_line");
    status.clip.clear();
    EXPECT_GT(count(drawn(status), {0, 176, 40, 12}, backed), 200);
    status.marks.clear();
    EXPECT_EQ(count(drawn(status), {0, 0, 320, 185}, backed), 0);
}

} // namespace
