// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The spell's sound is asked for only when a spell lands, which needs a spell potion;
// the first world has none a player can reach by a fixed walk, so the end-to-end tests
// cannot get there. Here the broken sound meets a game whose hero holds a fire charge:
// the frame in which the spell lands raises the store's error out of the frame, which
// the game's entry turns into status 1 and the message (shown end to end with the other
// sounds). Only the empty sound shows the box.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game.h"
#include "reliability/broken_asset_game.h"
#include "reliability/headless_play.h"
#include "script/replay_script.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Torv;
namespace support = Torv::Test;

TEST(CastSoundFault, TheFrameInWhichASpellLandsRaisesTheStoresError) {
    struct Case {
        support::AssetFault fault;
        std::string message;
    };
    const Case cases[] = {
        {support::AssetFault::Missing, "Failed to find resource."},
        {support::AssetFault::Empty, "Size of resource is 0."},
        {support::AssetFault::Truncated, "Failed to load sound from memory."},
        {support::AssetFault::Garbage, "Failed to load sound from memory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(support::faultName(c.fault));
        const MemoryResourceTable table = support::tableWithFault(Res::kCastSound, c.fault);
        std::vector<std::string> boxes;
        const ErrorBox box = [&](const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
        };
        TextureStore textures(table, box);
        SoundStore sounds(table, box);
        TextStore texts(table);
        Random random;
        Game game(GameServices{textures, sounds, texts, nullptr, random});
        support::HeadlessTarget target;

        game.frame(Action::MoveRight, scriptedTime(1), target);
        game.hero->counters[Counter::kFireCharges] = 1;
        game.frame(Action::MoveRight | Action::CastFire, scriptedTime(2), target);
        EXPECT_EQ(game.hero->counters[Counter::kFireCharges], 0) << "the spell was not cast";
        std::string raised;
        try {
            game.frame(Action::MoveRight, scriptedTime(3), target);
        } catch (const std::runtime_error& error) {
            raised = error.what();
        }
        EXPECT_EQ(raised, c.message);
        const std::vector<std::string> expectedBoxes = c.fault == support::AssetFault::Empty
                                                           ? std::vector<std::string>{"ERROR: Size of resource is 0."}
                                                           : std::vector<std::string>{};
        EXPECT_EQ(boxes, expectedBoxes);
    }
}
