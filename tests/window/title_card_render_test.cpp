// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title card's controls come from the keys in force: a player's own keys for
// walking, the spells, giving up and pausing, with the pad's buttons, and M, F11 and
// Escape, which no player moves. Drawn for real, the lines stand under the picture's
// heading, inside its border, and another key changes its own line and nothing else.
#include "window/title_card.h"

#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "support/images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <gtest/gtest.h>

namespace {

using namespace Torv;
using K = sf::Keyboard;

KeyBindings azerty() {
    KeyBindings keys = defaultKeys();
    keys[static_cast<std::size_t>(BoundAction::WalkUp)] = K::Z;
    keys[static_cast<std::size_t>(BoundAction::WalkLeft)] = K::Q;
    return keys;
}

TEST(TitleControls, NameTheKeysInForceAndThePadsButtons) {
    KeyBindings own = azerty();
    own[static_cast<std::size_t>(BoundAction::Fire)] = K::K;
    own[static_cast<std::size_t>(BoundAction::Pause)] = K::Space;
    struct Case {
        std::string what;
        KeyBindings keys;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"the first keys",
         defaultKeys(),
         {"Walk: W A S D, arrows or the pad's stick", "Spells: E fire  F water  G stone  (pad A X Y)",
          "Give up: C  (pad B)", "Pause: P  (pad Start): the options too",
          "Mute: M     Full screen  F11     Quit  Escape", "Runs: R  your runs, to watch again"}},
        {"a player's own",
         own,
         {"Walk: Z Q S D, arrows or the pad's stick", "Spells: K fire  F water  G stone  (pad A X Y)",
          "Give up: C  (pad B)", "Pause: Space  (pad Start): the options too",
          "Mute: M     Full screen  F11     Quit  Escape", "Runs: R  your runs, to watch again"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const TitleControl& control : titleControls(c.keys)) {
            lines.push_back(control.label + ": " + plainKeys(control));
        }
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

class TitleCardDrawn : public ::testing::Test {
protected:
    sf::Image drawn(const KeyBindings& keys) {
        sf::RenderTexture screen;
        EXPECT_TRUE(screen.create(640, 400));
        screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
        drawTitleCard(screen, picture, texts.getFont(Res::kFont), keys);
        screen.display();
        return screen.getTexture().copyToImage();
    }
    // Pixels of rows [top, bottom) of the scene that differ between two pictures.
    static int differing(const sf::Image& a, const sf::Image& b, unsigned top, unsigned bottom) {
        int count = 0;
        for (unsigned y = top * 2; y < bottom * 2; ++y) {
            for (unsigned x = 0; x < 640; ++x) {
                count += Torv::Test::colourDistance(a.getPixel(x, y), b.getPixel(x, y)) > 9;
            }
        }
        return count;
    }
    void SetUp() override {
        const ResourceBytes bytes = peekResource(embeddedResources(), Res::kTitleCard);
        ASSERT_TRUE(picture.loadFromMemory(bytes.data, bytes.size));
    }

    TextStore texts;
    sf::Texture picture;
};

TEST_F(TitleCardDrawn, TheControlsStandUnderTheHeadingAndAnotherKeyChangesItsLineAlone) {
    const sf::Image first = drawn(defaultKeys());
    const sf::Image own = drawn(azerty());
    Torv::Test::saveArtefact(first, "title_card_first_keys");
    Torv::Test::saveArtefact(own, "title_card_zqsd");
    sf::RenderTexture bare;
    ASSERT_TRUE(bare.create(640, 400));
    bare.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    bare.draw(sf::Sprite(picture));
    bare.display();
    const sf::Image alone = bare.getTexture().copyToImage();

    // The story, how to play and the heading stay as the picture has them.
    EXPECT_EQ(differing(first, alone, 0, 124), 0) << "the controls cover the picture's text";
    // Each of the six lines of controls and "Press any key to begin" is drawn.
    for (const unsigned top : {125u, 134u, 143u, 152u, 161u, 170u, 184u}) {
        EXPECT_GT(differing(first, alone, top, top + 8), 40) << "no line at " << top;
    }
    // Inside the border, which the picture keeps 3 pixels from each edge.
    for (unsigned y = 0; y < 400; ++y) {
        for (const unsigned x : {0u, 1u, 2u, 3u, 4u, 5u, 634u, 635u, 636u, 637u, 638u, 639u}) {
            ASSERT_LE(Torv::Test::colourDistance(first.getPixel(x, y), alone.getPixel(x, y)), 9)
                << "the controls run over the border at " << x << "," << y;
        }
    }
    // Z and Q for W and A change the walking line (Q's tail reaches below it), and
    // nothing else.
    EXPECT_GT(differing(first, own, 125, 133), 20);
    EXPECT_EQ(differing(first, own, 0, 124) + differing(first, own, 136, 200), 0);
}

} // namespace
