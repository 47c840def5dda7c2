// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check behind the broken-asset tests: the real game, started as a player starts
// it with one asset missing, empty, cut short or overwritten with noise, played up to
// the moment the game first asks for that asset (the title card, the first game, a
// demon's hit, giving up, closing the window, picking up a potion). An asset the stores
// check ends the game with status 1 and the store's message as the last line on
// standard error, never a crash, with the "ERROR" box only for an empty asset and no
// music file left behind. The four assets the stores do not check (the window icon,
// the two shader texts and the font) must leave the game playable. Six test programs
// share the cases, so that each stays within its time on a slow machine; each picks its
// cases with INSTANTIATE_TEST_SUITE_P and casesWhere(), and shares one main()
// (support/fault_program_main.cpp) that plays the game when started as one.
#include "reliability/broken_asset_game.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torv::Test {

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

Moment momentOf(ResourceId id);

struct FaultCase {
    ResourceId id;
    AssetFault fault;
};

// The name of a case in test names: the asset's id and the fault.
std::string caseName(const ::testing::TestParamInfo<FaultCase>& info);

// Every asset with every fault for which `which(id, fault)` holds.
template <typename Which> std::vector<FaultCase> casesWhere(Which which) {
    std::vector<FaultCase> cases;
    for (ResourceId id : catalogueIds()) {
        for (AssetFault fault : allAssetFaults())
            if (which(id, fault))
                cases.push_back({id, fault});
    }
    return cases;
}

class BrokenAsset : public ::testing::TestWithParam<FaultCase> {
protected:
    // Dismisses the "ERROR" box if it is up; true if it was.
    bool dismissBox();

    // Waits for the game to end, dismissing the box whenever it shows.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);

    // The game window once it shows, watching for the box meanwhile.
    std::optional<Window> gameWindow();

    // Passes the title card, unless the game ends or the box shows first (a key would
    // dismiss the box unseen).
    bool passTitle(Window window);

    // Walks up until the wall at the top of the first world stops the hero, then right
    // along the top row, over the first world's magenta potion. The wall is found by the
    // picture: it stops scrolling. However slowly the game runs, the world keeps moving
    // down the window while the hero walks up.
    std::optional<int> walkToFirstPotion(Window window);

    // Whether the world moved between two pictures of the window: some shift of the
    // earlier picture (down, and sideways with the slant of the grid) matches the later
    // one clearly better than no shift. The display strip at the top is left out.
    static bool scrolled(const sf::Image& before, const sf::Image& now);

    // The first world's six demons wait in a row a few steps below the hero: walk down
    // about as far, then along their row. Demons crawl towards the hero too, so one
    // reaches him even when the walk falls short on a slow machine.
    std::optional<int> walkIntoTheDemons();

    std::string name() const;

    TempDir tmp;
    X11Session& x = sharedSession();
    std::unique_ptr<GameProcess> game;
    bool sawBox = false;
};

} // namespace Torv::Test
