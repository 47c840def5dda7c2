// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A demon drawn smoothly at a fractional place hides what lies behind it where its
// masks say so, and leaves alone what they say it cannot change. Checked on real
// pixels: the demons' frames drawn at places with every kind of fraction over two
// backgrounds, from their lone textures and from the atlas page as the game draws
// them, at window sizes that are and are not whole multiples of the scene.
#include "assets/resource_ids.h"
#include "assets/texture_store.h"
#include "render/sprite_batch.h"
#include "render/texture_atlas.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Torv;

constexpr int kFrames = 12;
constexpr float kCell = 28.f; // apart enough that no two demons touch a pixel in common
constexpr int kColumns = 11;
constexpr int kRows = 7;
// Fractions of a place, round half a pixel most of all, where the reach changes.
constexpr float kFractions[] = {0.f, 0.1f, 0.25f, 0.4375f, 0.45f, 0.5f, 0.55f, 0.5625f, 0.6f, 0.75f, 0.999f};
constexpr int kFractionCount = static_cast<int>(sizeof(kFractions) / sizeof(kFractions[0]));

struct Placed {
    const sf::Texture* texture;
    sf::Vector2f corner;
};

// Picture `n` of two: every pair of fractions once over both, the frames in turn.
std::vector<Placed> demonsOf(int n, TextureStore& textures) {
    std::vector<Placed> placed;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int pair = (n * kRows * kColumns + row * kColumns + column) % (kFractionCount * kFractionCount);
            const sf::Vector2f corner(2.f + kCell * static_cast<float>(column) + kFractions[pair % kFractionCount],
                                      2.f + kCell * static_cast<float>(row) + kFractions[pair / kFractionCount]);
            const int frame = (row * kColumns + column + n) % kFrames;
            placed.push_back({&textures.getTexture(Res::kDemon0 + frame), corner});
        }
    }
    return placed;
}

struct Check {
    int covered = 0;    // window pixels the masks call covered
    int untouched = 0;  // ... and call unchanged
    int notCovered = 0; // covered, yet the background shows through
    int changed = 0;    // unchanged, yet not the background
    std::string firstFault;
};

class SmoothCoverPixels : public ::testing::TestWithParam<sf::Vector2u> {};

TEST_P(SmoothCoverPixels, DemonsCoverAndLeaveAloneWhatTheirMasksSay) {
    const sf::Vector2u size = GetParam();
    TextureStore textures;
    std::vector<const sf::Texture*> frames;
    for (int frame = 0; frame < kFrames; ++frame)
        frames.push_back(&textures.getTexture(Res::kDemon0 + frame));
    const TextureAtlas atlas(frames);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(size.x, size.y));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    const sf::Color backgrounds[2] = {sf::Color(255, 0, 255), sf::Color(0, 255, 0)};

    Check check;
    for (const bool fromAtlas : {false, true}) {
        for (int n = 0; n < 2; ++n) {
            const std::vector<Placed> placed = demonsOf(n, textures);
            sf::Image pictures[2];
            for (int b = 0; b < 2; ++b) {
                target.clear(backgrounds[b]);
                SpriteBatch batch(&atlas);
                batch.begin(target);
                for (const Placed& demon : placed) {
                    sf::Sprite sprite(*demon.texture);
                    sprite.setPosition(demon.corner);
                    if (fromAtlas)
                        batch.draw(sprite);
                    else
                        target.draw(sprite);
                }
                batch.flush();
                target.display();
                pictures[b] = target.getTexture().copyToImage();
            }
            for (unsigned y = 0; y < size.y; ++y) {
                for (unsigned x = 0; x < size.x; ++x) {
                    // The scene pixel this window pixel's centre falls in.
                    const int sx = static_cast<int>(std::floor((static_cast<float>(x) + 0.5f) * 320.f / size.x));
                    const int sy = static_cast<int>(std::floor((static_cast<float>(y) + 0.5f) * 200.f / size.y));
                    const int column = static_cast<int>(static_cast<float>(sx - 1) / kCell);
                    const int row = static_cast<int>(static_cast<float>(sy - 1) / kCell);
                    bool covered = false;
                    bool touched = true;
                    if (sx >= 1 && sy >= 1 && column < kColumns && row < kRows) {
                        const Placed& demon = placed[static_cast<std::size_t>(row * kColumns + column)];
                        const SmoothCover& masks = atlas.find(demon.texture)->smoothCover;
                        const int kx = sx - static_cast<int>(std::floor(demon.corner.x));
                        const int ky = sy - static_cast<int>(std::floor(demon.corner.y));
                        const std::vector<std::uint64_t>& cover = masks.at(demon.corner);
                        const std::vector<std::uint64_t>& changed = masks.touchedAt(demon.corner);
                        covered = ky >= 0 && ky < static_cast<int>(cover.size()) && kx >= 0 && kx < 64 &&
                                  (cover[static_cast<std::size_t>(ky)] >> kx & 1) != 0;
                        touched = ky + 1 >= 0 && ky + 1 < static_cast<int>(changed.size()) && kx + 1 >= 0 &&
                                  kx + 1 < 64 && (changed[static_cast<std::size_t>(ky + 1)] >> (kx + 1) & 1) != 0;
                    }
                    const sf::Color a = pictures[0].getPixel(x, y);
                    const sf::Color b = pictures[1].getPixel(x, y);
                    auto where = [&] {
                        return (fromAtlas ? "atlas" : "lone texture") + std::string(", picture ") + std::to_string(n) +
                               ", window pixel " + std::to_string(x) + "," + std::to_string(y) + " (scene " +
                               std::to_string(sx) + "," + std::to_string(sy) + ")";
                    };
                    if (covered) {
                        ++check.covered;
                        if (a != b && ++check.notCovered == 1)
                            check.firstFault = where() + ": the background shows through";
                    }
                    if (!touched) {
                        ++check.untouched;
                        if ((a != backgrounds[0] || b != backgrounds[1]) && ++check.changed == 1)
                            check.firstFault = where() + ": changed";
                    }
                }
            }
        }
    }
    EXPECT_EQ(check.notCovered, 0) << check.firstFault;
    EXPECT_EQ(check.changed, 0) << check.firstFault;
    // Most of every demon is covered, and the space between them untouched.
    const int windowPixels = static_cast<int>(size.x * size.y);
    EXPECT_GT(check.covered, windowPixels / 2);
    EXPECT_GT(check.untouched, windowPixels);
}

std::string sizeName(const ::testing::TestParamInfo<sf::Vector2u>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SmoothCoverPixels,
                         ::testing::Values(sf::Vector2u(320, 200), sf::Vector2u(640, 400), sf::Vector2u(333, 211),
                                           sf::Vector2u(1000, 625), sf::Vector2u(1920, 1080)),
                         sizeName);

} // namespace
