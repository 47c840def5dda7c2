// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/hero.h"
#include "support/fake_assets.h"
#include "support/world_fixture.h"
#include "support/world_render_check.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

namespace {

using namespace Torv;

// Draws the hero facing away at two levels into an off-screen target and checks the pixels just
// inside and just outside the image's corners, which fixes both its place and its 24x24 size.
TEST(HeroRender, HeroImageSitsAt144And96MinusLevel) {
    Torv::Test::WorldFixture f;
    Hero hero(1.f, f.textures);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(320, 200));
    for (int level : {16, 50}) {
        SCOPED_TRACE(level);
        target.clear(sf::Color::Black);
        hero.direction = {0.f, -1.f};
        hero.draw(target, level);
        // SFML needs display() before the target's texture is read, or the drawing may not be in
        // it yet.
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        const sf::Color back = Torv::Test::fakeColour(Res::kHeroBack);
        Torv::Test::PixelChecks checks;
        // Level 16 gives rows 80 to 103 and level 50 gives rows 46 to 69; the columns stay 144 to
        // 167.
        const int top = 96 - level;
        checks.expect(144, top, back, "top-left corner");
        checks.expect(167, top + 23, back, "bottom-right corner");
        checks.expect(143, top, sf::Color::Black, "left of the image");
        checks.expect(144, top - 1, sf::Color::Black, "above the image");
        checks.expect(168, top + 23, sf::Color::Black, "right of the image");
        checks.expect(144, top + 24, sf::Color::Black, "below the image");
        checks.verify(image, "hero_level_" + std::to_string(level));
    }
}

} // namespace
