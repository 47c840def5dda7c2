// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of the programs that play the game with a broken asset: started with the
// arguments of gameArguments(), the program is the game; otherwise it runs its tests,
// which start it again that way.
#include "reliability/broken_asset_game.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (const std::optional<int> status = Torv::Test::runGameIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
