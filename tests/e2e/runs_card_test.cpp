// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The runs card end to end under a window manager, with private folders: a short game
// played and quit keeps its run; on the next start R on the title card opens the card
// with that run, Enter plays it in the viewer in the same window, Escape comes back to
// the card as it was, Escape again to the title card, and Escape there quits with
// status 0. The first start's hint is written down, so the second start has the file.
#include "support/game_screen.h"
#include "support/images.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "support/window_manager.h"

#include <filesystem>
#include <map>
#include <memory>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RunsCard : public ::testing::Test {
protected:
    void start() {
        game = std::make_unique<support::ProgramWithOutput>(
            support::binDir() + "/ostravel", std::vector<std::string>{},
            std::map<std::string, std::string>{
                {"TMPDIR", tmp.path()}, {"XDG_CONFIG_HOME", config.path()}, {"XDG_STATE_HOME", state.path()}},
            scratch.path() + "/game.txt");
        const auto found = x.waitForWindow("Ostravel", 30s);
        ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << err();
        window = *found;
        ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 30s)) << err();
    }
    void expectQuits() {
        const auto status = game->process().waitExit(20s);
        ASSERT_TRUE(status) << "the game did not end";
        EXPECT_EQ(*status, 0) << err();
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
    }
    // The picture once it has held still for a moment.
    sf::Image settled() {
        support::sleepFor(800ms);
        return support::viewPicture(x.grabWindow(window));
    }
    std::string err() { return game->process().stderrText(); }

    support::TempDir tmp, scratch, config, state;
    support::X11Session& x = support::sharedSession();
    std::unique_ptr<support::ProgramWithOutput> game;
    support::Window window = 0;
};

TEST_F(RunsCard, RWatchesTheRunPlayedBeforeAndEscapeComesBackToTheCardThenTheTitle) {
    support::WindowManager manager(x);
    ASSERT_TRUE(manager.running()) << "evilwm did not start (scripts/install-deps.sh --tests installs it)";
    // A short game, quit in play: its run is kept.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(support::passTitle(x, window)) << err();
    support::keyDown("Right");
    support::sleepFor(1500ms);
    support::keyUp("Right");
    support::tapKey("Escape");
    ASSERT_NO_FATAL_FAILURE(expectQuits());
    EXPECT_TRUE(fs::exists(config.path() + "/ostravel/settings.ini")) << "the first start was not written down";

    ASSERT_NO_FATAL_FAILURE(start());
    const sf::Image title = settled();
    support::tapKey("r");
    ASSERT_TRUE(support::waitUntil([&] { return !support::showsTitle(x, window); }, 10s)) << "R did not open the card";
    const sf::Image card = settled();
    support::saveArtefact(card, "runs_card_one_run");
    EXPECT_GT(support::differingFraction(title, card, 3), 0.3) << "the card is not up";

    support::tapKey("Return");
    const sf::Image watched = settled();
    EXPECT_GT(support::differingFraction(card, watched, 3), 0.3)
        << "Enter did not watch the run, see " << support::saveArtefact(watched, "runs_card_watched");
    ASSERT_TRUE(game->process().running()) << err();

    support::tapKey("Escape");
    const sf::Image back = settled();
    ASSERT_TRUE(game->process().running()) << "Escape in the viewer ended the game: " << err();
    EXPECT_LT(support::differingFraction(card, back, 3), 0.01)
        << "Escape did not come back to the card, see " << support::saveArtefact(back, "runs_card_back");

    support::tapKey("Escape");
    ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 10s))
        << "Escape on the card did not go back to the title card";
    support::sleepFor(500ms);
    ASSERT_TRUE(game->process().running()) << "the Escape that left the card also quit";
    EXPECT_TRUE(support::showsTitle(x, window)) << "the Escape that left the card started a game";
    support::tapKey("Escape");
    ASSERT_NO_FATAL_FAILURE(expectQuits());
    EXPECT_EQ(err(), "");
}

} // namespace
