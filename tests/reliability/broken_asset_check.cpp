// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reliability/broken_asset_check.h"

#include "support/game_screen.h"
#include "support/player_game.h"

#include <algorithm>

namespace Torv::Test {

using namespace std::chrono_literals;

// Runs the game as a child process with one damaged asset and checks how it ends. The asset's
// moment chooses the route: the test waits, walks, gives up or closes the window until the asset
// is needed, then collects the exit status. The fixture's helpers share the child process, the X
// session and sawBox, so the child must be started before any of them is used. An id not listed
// here counts as GameSetup, where passing the title card is enough.
Moment momentOf(ResourceId id) {
    switch (id) {
    case Res::kMusic:
    case Res::kTitleCard:
        return Moment::Start;
    case Res::kAppIcon:
    case Res::kVertexShader:
    case Res::kFragmentShader:
    case Res::kFont:
        return Moment::NeverChecked;
    case Res::kHitSound:
    case Res::kHitEffect:
        return Moment::Hit;
    case Res::kDeathCard:
        return Moment::GiveUp;
    case Res::kVictoryCard:
        return Moment::CloseInPlay;
    case Res::kPickupSound:
        return Moment::Pickup;
    case Res::kCastSound:
        return Moment::Cast;
    default:
        return Moment::GameSetup;
    }
}

namespace {

bool isSound(ResourceId id) {
    return id == Res::kHitSound || id == Res::kPickupSound || id == Res::kCastSound;
}

std::string expectedMessage(ResourceId id, AssetFault fault) {
    switch (fault) {
    case AssetFault::Missing:
        return "Failed to find resource.";
    case AssetFault::Empty:
        return "Size of resource is 0.";
    case AssetFault::Truncated:
    case AssetFault::Garbage:
        // Music is tested before isSound(), which leaves it out; otherwise it would be given the
        // image message.
        if (id == Res::kMusic)
            return "Could not open file";
        return isSound(id) ? "Failed to load sound from memory." : "Failed to load image from memory.";
    }
    return {};
}

// A music track cut in half still opens (the stream reads only its headers) and
// loops the half that is there; the game plays on.
bool playsOn(ResourceId id, AssetFault fault) {
    return momentOf(id) == Moment::NeverChecked || (id == Res::kMusic && fault == AssetFault::Truncated);
}

} // namespace

// GoogleTest needs these names unique and made of letters, digits and underscores; id 7 with a
// missing asset gives Asset7_missing.
std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
    return "Asset" + std::to_string(info.param.id) + "_" + faultName(info.param.fault);
}

bool BrokenAsset::dismissBox() {
    const auto box = x.waitForWindow("ERROR", 0ms);
    if (!box)
        return false;
    x.requestClose(*box);
    // Gives the box time to go, so that the next poll does not find the same one.
    sleepFor(200ms);
    return true;
}

std::optional<int> BrokenAsset::waitExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // dismissBox() stands first so that it runs even when sawBox is already true; the other
        // way round, a second box would stay open.
        sawBox = dismissBox() || sawBox;
        if (auto status = game->waitExit(100ms))
            return status;
    }
    // One last look, since dismissing a box can carry the loop past its deadline just as the game
    // ends.
    return game->waitExit(0ms);
}

std::optional<Window> BrokenAsset::gameWindow() {
    std::optional<Window> window;
    waitUntil(
        [&] {
            sawBox = dismissBox() || sawBox;
            window = x.waitForWindow("Ostravel", 0ms);
            // A game that has ended stops the wait early, and the result may then be empty.
            return window.has_value() || !game->running();
        },
        30s);
    return window;
}

bool BrokenAsset::passTitle(Window window) {
    return Torv::Test::passTitle(x, window, [&] {
        // The box is only noted here, not closed; a later waitExit() dismisses it.
        sawBox = sawBox || x.waitForWindow("ERROR", 0ms).has_value();
        return sawBox || !game->running();
    });
}

std::optional<int> BrokenAsset::walkToFirstPotion(Window window) {
    if (!passTitle(window))
        return std::nullopt;
    keyDown("Up");
    sf::Image before = x.grabWindow(window);
    int still = 0;
    waitUntil(
        [&] {
            sleepFor(700ms);
            if (!game->running())
                return true;
            const sf::Image now = x.grabWindow(window);
            // Counts pictures in a row without movement. Two are needed, so a single stalled
            // interval does not pass for the wall; any scroll starts the count again.
            still = scrolled(before, now) ? 0 : still + 1;
            before = now;
            return still >= 2;
        },
        120s);
    keyUp("Up");
    if (game->running())
        saveArtefact(before, "fault_at_the_top_wall_" + name());
    keyDown("Right");
    const auto status = waitExit(180s);
    keyUp("Right");
    return status;
}

bool BrokenAsset::scrolled(const sf::Image& before, const sf::Image& now) {
    // Mean colour distance when the earlier picture is moved by (dx, dy). With shifts up to 60,
    // reads span x 0 to 638 and y 20 to 378, so the pictures must be at least 639 by 379.
    const auto mismatch = [&](int dx, int dy) {
        long total = 0, count = 0;
        for (int y = 80; y < 380; y += 2) {
            for (int x = 60; x < 580; x += 2) {
                const sf::Color a = before.getPixel(static_cast<unsigned>(x - dx), static_cast<unsigned>(y - dy));
                const sf::Color b = now.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                total += colourDistance(a, b);
                ++count;
            }
        }
        return static_cast<double>(total) / static_cast<double>(count);
    };
    const double unmoved = mismatch(0, 0);
    double best = unmoved;
    for (int d = 2; d <= 60; d += 2) {
        for (int dx : {-d, 0, d})
            best = std::min(best, mismatch(dx, d));
    }
    // If the unmoved distance is 20, some shift must get below 14. Identical pictures give 0 < 0,
    // which is false, so they count as still.
    return best < 0.7 * unmoved;
}

std::optional<int> BrokenAsset::walkIntoTheDemons() {
    if (!game->running() || sawBox)
        return waitExit(60s);
    keyDown("Down");
    // The wait doubles as the length of the walk, and still notices an exit or a box on the way.
    auto status = waitExit(1800ms);
    keyUp("Down");
    if (status)
        return status;
    keyDown("Left");
    status = waitExit(180s);
    keyUp("Left");
    return status;
}

std::string BrokenAsset::name() const {
    std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised test names contain a slash, which would act as a directory separator in an
    // artefact's file name.
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
}

TEST_P(BrokenAsset, EndsWithTheStoresMessageOrPlaysOn) {
    const FaultCase c = GetParam();
    game = startAsPlayer(tmp, {}, selfPath(), gameArguments(c.id, c.fault));
    std::optional<int> status;
    const Moment moment = momentOf(c.id);
    // Tested before the moment, because truncated music belongs to Start yet has to play on.
    if (playsOn(c.id, c.fault)) {
        const auto window = gameWindow();
        ASSERT_TRUE(window) << "no game window; stderr:\n" << game->stderrText();
        ASSERT_TRUE(passTitle(*window)) << "stderr:\n" << game->stderrText();
        // A few seconds of play, walking, with whatever the broken asset gave.
        keyDown("Right");
        sleepFor(1500ms);
        keyUp("Right");
        sleepFor(500ms);
        ASSERT_TRUE(game->running()) << "the game ended; stderr:\n" << game->stderrText();
        saveArtefact(x.grabWindow(*window), "fault_" + name());
        x.requestClose(*window);
        status = waitExit(30s);
    } else if (moment == Moment::Start) {
        status = waitExit(60s);
    } else {
        const auto window = gameWindow();
        ASSERT_TRUE(window) << "no game window; stderr:\n" << game->stderrText();
        if (moment == Moment::Pickup) {
            // This walk passes the title card itself; if that fails, the empty status fails the
            // assertion after the routes.
            status = walkToFirstPotion(*window);
        } else {
            ASSERT_TRUE(passTitle(*window)) << "stderr:\n" << game->stderrText();
            if (moment == Moment::GiveUp && game->running() && !sawBox) {
                // Read as held once a frame, so held for several frames.
                keyDown("c");
                sleepFor(300ms);
                keyUp("c");
            }
            if (moment == Moment::CloseInPlay && game->running() && !sawBox)
                x.requestClose(*window);
            if (moment == Moment::Hit) {
                status = walkIntoTheDemons();
            } else {
                status = waitExit(60s);
            }
        }
    }

    ASSERT_TRUE(status) << "the game did not end; stderr:\n" << game->stderrText();
    const std::string err = game->stderrText();
    EXPECT_LT(*status, 128) << "the game died of a signal; stderr:\n" << err;
    if (playsOn(c.id, c.fault)) {
        EXPECT_EQ(*status, 0) << err;
        EXPECT_FALSE(sawBox);
    } else {
        EXPECT_EQ(*status, 1) << err;
        EXPECT_EQ(lastLine(err), "ostravel: " + expectedMessage(c.id, c.fault)) << err;
        // Compared both ways: an empty asset without a box fails just as a box for another fault
        // does.
        EXPECT_EQ(sawBox, c.fault == AssetFault::Empty) << "the ERROR box is for an empty asset only";
    }
    // GoogleTest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
}

} // namespace Torv::Test
