// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/enemy_mgr.h"

#include "assets/resource_ids.h"
#include "support/fake_assets.h"
#include "support/world_fixture.h"
#include "support/world_render_check.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using Torv::Test::PixelChecks;
using Torv::Test::WorldFixture;

// Draws the manager's hit effects into a small off-screen texture and compares chosen pixels with
// the expected swirl or background colour. Each case stages one real hit through an update, ages
// the effect with further updates, then draws it for a given hero level. The background only has
// to differ from the swirl's fake colour, so a probe can tell covered from uncovered.
const sf::Color kBackground(10, 20, 30);

// Each hit shows as a swirl over the centre of the hero's image, (156, 108 - level),
// shrinking as it ages.
TEST(HitEffects, ShowOverTheHeroShrinkingAsTheyAge) {
    struct Case {
        int heroLevel;
        int updates; // including the one of the hit
    };
    const sf::Color swirl = Torv::Test::fakeColour(Res::kHitEffect);
    for (const Case& c : std::vector<Case>{{16, 1}, {32, 1}, {16, 9}, {0, 13}}) {
        WorldFixture f;
        f.flatten();
        f.world->heroCell = {10, 10};
        Random random;
        EnemyMgr mgr(f.textures, f.sounds, random);
        mgr.demons.clear();
        auto demon = std::make_shared<Enemy>(f.textures, DemonKind::kBurningHead);
        demon->position = {160.f, 64.f, 80.f};
        mgr.demons[demon->id] = demon;
        mgr.update(sf::milliseconds(600), *f.hero, *f.world);
        // With the demon gone, the later updates can only age the one swirl and never start
        // another.
        mgr.demons.clear();
        for (int u = 2; u <= c.updates; ++u) {
            mgr.update(sf::milliseconds(600 + u), *f.hero, *f.world);
        }
        ASSERT_EQ(mgr.explosions.size(), 1u);

        sf::RenderTexture target;
        target.create(320, 200);
        target.clear(kBackground);
        mgr.drawEffects(target, c.heroLevel);
        target.display();

        // The scale is the cosine of 0.1 per update, applied to half of a 24-pixel image: about
        // 11.9 after 1 update, 7.5 after 9 and 3.2 after 13.
        const float half = 12.f * std::cos(0.1f * static_cast<float>(c.updates));
        const int cx = 156;
        const int cy = 108 - c.heroLevel;
        // Probes keep at least a pixel away from the edge, where rounding could go either way. For
        // a half of 7.46 they sit 6 pixels inside and 9 outside.
        const int inside = static_cast<int>(half) - 1;
        const int outside = static_cast<int>(std::ceil(half)) + 1;
        const std::string what = "level " + std::to_string(c.heroLevel) + ", " + std::to_string(c.updates) + " updates";
        PixelChecks checks;
        checks.expect(cx, cy, swirl, "centre, " + what);
        checks.expect(cx - inside, cy - inside, swirl, "inside top left, " + what);
        // One pixel less on this side, because a pixel's area extends right and down from its
        // coordinates.
        checks.expect(cx + inside - 1, cy + inside - 1, swirl, "inside bottom right, " + what);
        checks.expect(cx - outside, cy, kBackground, "left of it, " + what);
        checks.expect(cx + outside, cy, kBackground, "right of it, " + what);
        checks.expect(cx, cy - outside, kBackground, "above it, " + what);
        checks.expect(cx, cy + outside, kBackground, "below it, " + what);
        checks.verify(target.getTexture().copyToImage(),
                      "hit_effect_" + std::to_string(c.heroLevel) + "_" + std::to_string(c.updates));
    }
}

} // namespace
