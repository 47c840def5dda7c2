// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The end card drawn for real with a new record said over it: the line stands in the
// game's font on its own panel at the top, and every pixel away from it is the one the
// card draws without a note, frame after frame of its animation.
#include "window/end_card.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "support/images.h"
#include "window/game_window.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Torv;

TEST(EndCardDrawn, ANewRecordIsSaidOverTheCardAndTheCardDrawsAsBefore) {
    GameWindow window{embeddedResources(), WindowUse::Tool};
    TextStore texts;
    TextureStore textures;
    const sf::Font& font = texts.getFont(Res::kFont);
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "the death card" : "the victory card");
        sf::RenderTexture plain;
        sf::RenderTexture noted;
        ASSERT_TRUE(plain.create(320, 200));
        ASSERT_TRUE(noted.create(320, 200));
        // The game's last picture under both.
        plain.clear(sf::Color(40, 90, 60));
        noted.clear(sf::Color(40, 90, 60));
        EndCard without(textures, lost);
        EndCard with(textures, lost, &font, "New record: fastest win 2:41");
        int frames = 0;
        while (without.due()) {
            ASSERT_TRUE(with.due()) << "the note changed the card's length";
            without.frame(plain);
            with.frame(noted);
            ++frames;
        }
        EXPECT_FALSE(with.due());
        EXPECT_EQ(frames, 315);
        plain.display();
        noted.display();
        const sf::Image a = plain.getTexture().copyToImage();
        const sf::Image b = noted.getTexture().copyToImage();
        // The note's band: a dark panel with light letters in it.
        int dark = 0;
        int letters = 0;
        for (unsigned y = 5; y < 16; ++y) {
            for (unsigned x = 60; x < 260; ++x) {
                const sf::Color c = b.getPixel(x, y);
                dark += c.r + c.g + c.b < 150;
                letters += c.r > 200 && c.g > 180 && c.b < 140;
            }
        }
        EXPECT_GT(dark, 500);
        EXPECT_GT(letters, 60);
        // Below it, the card as it always was.
        int differing = 0;
        for (unsigned y = 24; y < 200; ++y) {
            for (unsigned x = 0; x < 320; ++x) {
                const sf::Color p = a.getPixel(x, y);
                const sf::Color q = b.getPixel(x, y);
                differing += std::abs(p.r - q.r) > 3 || std::abs(p.g - q.g) > 3 || std::abs(p.b - q.b) > 3;
            }
        }
        EXPECT_EQ(differing, 0);
        if (::testing::Test::HasFailure() || std::getenv("OSTRAVEL_SAVE_PICTURES")) {
            Torv::Test::saveArtefact(b, lost ? "end-card-record-lost" : "end-card-record-won");
        }
    }
}

} // namespace
