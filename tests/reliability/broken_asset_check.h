#pragma once
// The check behind the broken-asset tests: the real game, started as a player starts
// it with one asset missing, empty, cut short or overwritten with noise, played up to
// the moment the game first asks for that asset (the title card, the first game, a
// demon's hit, giving up, closing the window, picking up a potion). An asset the stores
// check ends the game with status 1 and the store's message as the last line on
// standard error, never a crash, with the "ERROR" box only for an empty asset and no
// music file left behind. The four assets the stores do not check (the window icon,
// the two shader texts and the font) must leave the game playable. Two test programs
// share the cases, so that each stays within its time on a slow machine; each calls
// runGameIfAsked() first in its main().
#include "reliability/broken_asset_game.h"
#include "support/game_screen.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace Torv;
namespace support = Torv::Test;
using support::AssetFault;
using namespace std::chrono_literals;

namespace {

// What the test must do before the game asks for the broken asset.
enum class Moment {
    Start,        // the music and the title card, before any key
    GameSetup,    // the first game's hero, demons, world and display
    Hit,          // a demon's first hit: its sound, then the swirl
    GiveUp,       // the death card
    CloseInPlay,  // the victory card, also shown when the window closes during play
    Pickup,       // the pickup sound of the first potion walked over
    Cast,         // the spell's sound, once a spell potion has been found
    NeverChecked, // looked up without checks: the game must play on
};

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

struct FaultCase {
    ResourceId id;
    AssetFault fault;
};

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
    return "Asset" + std::to_string(info.param.id) + "_" + support::faultName(info.param.fault);
}

template <typename Which> std::vector<FaultCase> casesWhere(Which which) {
    std::vector<FaultCase> cases;
    for (ResourceId id : support::catalogueIds()) {
        for (AssetFault fault : support::allAssetFaults())
            if (which(id, fault))
                cases.push_back({id, fault});
    }
    return cases;
}

class BrokenAsset : public ::testing::TestWithParam<FaultCase> {
protected:
    // Dismisses the "ERROR" box if it is up; true if it was.
    bool dismissBox() {
        const auto box = x.waitForWindow("ERROR", 0ms);
        if (!box)
            return false;
        x.requestClose(*box);
        support::sleepFor(200ms);
        return true;
    }

    // Waits for the game to end, dismissing the box whenever it shows.
    std::optional<int> waitExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            sawBox = dismissBox() || sawBox;
            if (auto status = game->waitExit(100ms))
                return status;
        }
        return game->waitExit(0ms);
    }

    // The game window once it shows, watching for the box meanwhile.
    std::optional<support::Window> gameWindow() {
        std::optional<support::Window> window;
        support::waitUntil(
            [&] {
                sawBox = dismissBox() || sawBox;
                window = x.waitForWindow("Ostravel", 0ms);
                return window.has_value() || !game->running();
            },
            30s);
        return window;
    }

    // Passes the title card, unless the game ends or the box shows first (a key would
    // dismiss the box unseen).
    bool passTitle(support::Window window) {
        return support::passTitle(x, window, [&] {
            sawBox = sawBox || x.waitForWindow("ERROR", 0ms).has_value();
            return sawBox || !game->running();
        });
    }

    // Walks up until the wall at the top of the first world stops the hero, then right
    // along the top row, over the first world's magenta potion. The wall is found by the
    // picture: it stops scrolling. However slowly the game runs, the world keeps moving
    // down the window while the hero walks up.
    std::optional<int> walkToFirstPotion(support::Window window) {
        if (!passTitle(window))
            return std::nullopt;
        support::keyDown("Up");
        sf::Image before = x.grabWindow(window);
        int still = 0;
        support::waitUntil(
            [&] {
                support::sleepFor(700ms);
                if (!game->running())
                    return true;
                const sf::Image now = x.grabWindow(window);
                still = scrolled(before, now) ? 0 : still + 1;
                before = now;
                return still >= 2;
            },
            120s);
        support::keyUp("Up");
        if (game->running())
            support::saveArtefact(before, "fault_at_the_top_wall_" + name());
        support::keyDown("Right");
        const auto status = waitExit(180s);
        support::keyUp("Right");
        return status;
    }

    // Whether the world moved between two pictures of the window: some shift of the
    // earlier picture (down, and sideways with the slant of the grid) matches the later
    // one clearly better than no shift. The display strip at the top is left out.
    static bool scrolled(const sf::Image& before, const sf::Image& now) {
        const auto mismatch = [&](int dx, int dy) {
            long total = 0, count = 0;
            for (int y = 80; y < 380; y += 2) {
                for (int x = 60; x < 580; x += 2) {
                    const sf::Color a = before.getPixel(static_cast<unsigned>(x - dx), static_cast<unsigned>(y - dy));
                    const sf::Color b = now.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                    total += support::colourDistance(a, b);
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
        return best < 0.7 * unmoved;
    }

    // The first world's six demons wait in a row a few steps below the hero: walk down
    // about as far, then along their row. Demons crawl towards the hero too, so one
    // reaches him even when the walk falls short on a slow machine.
    std::optional<int> walkIntoTheDemons() {
        if (!game->running() || sawBox)
            return waitExit(60s);
        support::keyDown("Down");
        auto status = waitExit(1800ms);
        support::keyUp("Down");
        if (status)
            return status;
        support::keyDown("Left");
        status = waitExit(180s);
        support::keyUp("Left");
        return status;
    }

    std::string name() const {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(n.begin(), n.end(), '/', '_');
        return n;
    }

    support::TempDir tmp;
    // One connection for the whole program: the test X server turns away connections
    // that come many a second.
    static support::X11Session& session() {
        static support::X11Session shared;
        return shared;
    }
    support::X11Session& x = session();
    std::unique_ptr<support::GameProcess> game;
    bool sawBox = false;
};

TEST_P(BrokenAsset, EndsWithTheStoresMessageOrPlaysOn) {
    const FaultCase c = GetParam();
    game = std::make_unique<support::GameProcess>(support::selfPath(), support::gameArguments(c.id, c.fault),
                                                  std::map<std::string, std::string>{{"TMPDIR", tmp.path()}});
    std::optional<int> status;
    const Moment moment = momentOf(c.id);
    if (playsOn(c.id, c.fault)) {
        const auto window = gameWindow();
        ASSERT_TRUE(window) << "no game window; stderr:\n" << game->stderrText();
        ASSERT_TRUE(passTitle(*window)) << "stderr:\n" << game->stderrText();
        // A few seconds of play, walking, with whatever the broken asset gave.
        support::keyDown("Right");
        support::sleepFor(1500ms);
        support::keyUp("Right");
        support::sleepFor(500ms);
        ASSERT_TRUE(game->running()) << "the game ended; stderr:\n" << game->stderrText();
        support::saveArtefact(x.grabWindow(*window), "fault_" + name());
        x.requestClose(*window);
        status = waitExit(30s);
    } else if (moment == Moment::Start) {
        status = waitExit(60s);
    } else {
        const auto window = gameWindow();
        ASSERT_TRUE(window) << "no game window; stderr:\n" << game->stderrText();
        if (moment == Moment::Pickup) {
            status = walkToFirstPotion(*window);
        } else {
            ASSERT_TRUE(passTitle(*window)) << "stderr:\n" << game->stderrText();
            if (moment == Moment::GiveUp && game->running() && !sawBox) {
                // Read as held once a frame, so held for several frames.
                support::keyDown("c");
                support::sleepFor(300ms);
                support::keyUp("c");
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
        EXPECT_EQ(support::lastLine(err), "ostravel: " + expectedMessage(c.id, c.fault)) << err;
        EXPECT_EQ(sawBox, c.fault == AssetFault::Empty) << "the ERROR box is for an empty asset only";
    }
    EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
}

} // namespace
