// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the scene off-screen at most 640x400 and scaling it to the window, as the
// game does on a software rasteriser: the picture a player sees against the one drawn
// straight into the window, and the picture kept across every change of size and of
// the picture setting.
#include "render/scene_target.h"

#include "actors/enemy.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game.h"
#include "script/replay_script.h"
#include "support/images.h"
#include "window/lighting_shader.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Torv;

// What the light leaves of a colour at a point given as fractions of the picture's
// width and height, with the light where the hero keeps it (the centre).
double lightAt(double fx, double fy) {
    const double l = std::hypot(fx - 0.5, fy - 0.5) * 10.1;
    const double atten = std::min(1.0, 20.0 / (3.0 + 1.8 * l * l));
    return atten * atten;
}

// Demons of every kind round the hero at fractional places (their frames are sampled
// smoothly), in front of and behind the blocks and each other.
void crowd(Game& game, TextureStore& textures) {
    int n = 0;
    for (int y = 19; y <= 31; y += 3) {
        for (int x = 11; x <= 25; x += 3) {
            auto demon = std::make_shared<Enemy>(textures, n % 3);
            const float fx = static_cast<float>((n * 37) % 160) / 10.f;
            const float fz = static_cast<float>((n * 53) % 80) / 10.f;
            demon->position = {static_cast<float>(x) * 16.f + fx, 16.f, static_cast<float>(y) * 8.f + fz};
            game.enemies.demons[demon->id] = demon;
            ++n;
        }
    }
}

class ScaledScene : public ::testing::TestWithParam<sf::Vector2u> {
protected:
    ScaledScene() {
        shader.load(texts.loadText(Res::kVertexShader), texts.loadText(Res::kFragmentShader));
        const sf::Vector2u size = GetParam();
        EXPECT_TRUE(screen.create(size.x, size.y));
        EXPECT_TRUE(straight.create(size.x, size.y));
        EXPECT_TRUE(window.create(640, 400));
        const sf::View scene(sf::FloatRect(0.f, 0.f, 320.f, 200.f));
        for (sf::RenderTexture* target : {&screen, &straight, &window})
            target->setView(scene);
        for (int i = 0; i < 3; ++i) {
            games[i] = std::make_unique<Game>(GameServices{textures, sounds, texts, &shader, randoms[i]});
            crowd(*games[i], textures);
        }
    }

    // One frame of the game drawn straight into `target`; the light is told the
    // target's size first, as the window's resize hook always did.
    void frameStraight(Game& game, ActionFlags flags, sf::Time time, sf::RenderTexture& target) {
        shader.setUniform("resolution", sf::Vector2f(target.getSize()));
        game.frame(flags, time, target);
        target.display();
    }

    TextStore texts;
    TextureStore textures;
    SoundStore sounds;
    LightingShader shader;
    // The same game three times: scaled, straight at the screen's size, and straight in
    // the game's own 640x400 window.
    Random randoms[3];
    std::unique_ptr<Game> games[3];
    sf::RenderTexture screen;
    sf::RenderTexture straight;
    sf::RenderTexture window;
};

// Whether pixel `i` of `count` has its centre exactly on the edge between two of the
// `picture` pixels stretched over them: there either one may be taken.
bool onPictureEdge(unsigned i, unsigned count, unsigned picture) {
    return (static_cast<std::uint64_t>(2 * i + 1) * picture) % (2 * static_cast<std::uint64_t>(count)) == 0;
}

// The game's frames drawn through a scaled SceneTarget, against the same game drawn
// straight into a 640x400 window and into a window of the screen's size, the way the
// game drew before.
//
// At 640x400 the two are the same picture, pixel for pixel. Beyond it, the picture
// drawn off-screen is exactly the 640x400 window's, and the screen shows it
// stretched: each screen pixel takes the picture pixel its centre falls in (either
// one where the centre is on the edge between two). Against the picture drawn
// straight at the screen's size it then differs only where the 640x400 picture is
// coarser:
// - a block is sampled texel for texel, and a screen pixel shows the scene pixel its
//   centre falls in either way (the picture pixel holding that centre lies in the
//   same scene pixel), so blocks differ only by the light;
// - the light is worked out once per picture pixel instead of once per screen pixel.
//   Its steepest slope (at the edge of the fully lit ellipse) moves it by about 7 in
//   255 from one picture row to the next; a screen pixel may differ by the light's
//   change between its own centre and its picture pixel's centre, worked out here
//   pixel by pixel, plus 2 for rounding;
// - what is sampled smoothly at fractional places (the demons, the hero, the HUD's
//   icons and letters) is sampled at the picture pixel's centre, up to a quarter of a
//   texel away on each axis, so such a pixel may differ by up to half the contrast
//   between neighbouring texels on top of the light; and along the edges of their
//   quads a screen pixel may show the sprite in one picture and what lies behind it
//   in the other, by any amount. With the crowd of demons here those pixels are
//   under 12 % of the screen (8 to 9 %), and the mean difference over
//   the whole screen stays below 1.5 (about 0.8).
TEST_P(ScaledScene, ShowsThe640x400WindowsPictureStretched) {
    const sf::Vector2u size = GetParam();
    const bool same = size == sf::Vector2u(640, 400);
    SceneTarget scene(screen, true);
    const std::vector<ScriptCommand> walk =
        parseScript("hold 14 right\nhold 9 down\nhold 6 fire\nhold 12 left up\nhold 5 water\nhold 8 down\n");
    std::vector<ActionFlags> flags;
    for (const ScriptCommand& command : walk) {
        for (std::int64_t i = 0; i < command.frames; ++i)
            flags.push_back(command.kind == ScriptCommand::Kind::Hold ? command.flags : 0);
    }
    int compared = 0;
    for (std::size_t n = 0; n < flags.size(); ++n) {
        const sf::Time time = scriptedTime(static_cast<std::int64_t>(n) + 1);
        frameStraight(*games[2], flags[n], time, window);
        frameStraight(*games[1], flags[n], time, straight);
        // The scaled game is drawn last: the light must be shaped on its picture by
        // the frame itself, not left as the last window had it.
        games[0]->frame(flags[n], time, scene.target());
        scene.display();
        ASSERT_EQ(games[0]->world.scroll, games[1]->world.scroll) << "the games went apart at frame " << n;
        if (n % 9 != 4)
            continue;
        ++compared;
        const sf::Image shown = screen.getTexture().copyToImage();
        const sf::Image reference = straight.getTexture().copyToImage();
        const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y) + " frame " + std::to_string(n);
        if (same) {
            EXPECT_FALSE(scene.offScreen()) << "640x400 is drawn straight into the window";
            EXPECT_EQ(Torv::Test::differingFraction(shown, reference, 0), 0.0) << where;
            continue;
        }
        ASSERT_TRUE(scene.offScreen());
        sf::Texture keptTexture;
        scene.keep(keptTexture);
        const sf::Image picture = keptTexture.copyToImage();
        ASSERT_EQ(picture.getSize(), sf::Vector2u(640, 400));
        const sf::Image own = window.getTexture().copyToImage();
        EXPECT_EQ(Torv::Test::differingFraction(picture, own, 0), 0.0)
            << where << ": the picture drawn off-screen is not the 640x400 window's";

        int notScaled = 0;
        int pastLight = 0;
        int largestPastLight = 0;
        double total = 0.0;
        for (unsigned y = 0; y < size.y; ++y) {
            const unsigned py = (2 * y + 1) * 400 / (2 * size.y);
            const bool rowTie = onPictureEdge(y, size.y, 400);
            for (unsigned x = 0; x < size.x; ++x) {
                const unsigned px = (2 * x + 1) * 640 / (2 * size.x);
                const bool columnTie = onPictureEdge(x, size.x, 640);
                const sf::Color s = shown.getPixel(x, y);
                bool scaled = false;
                for (unsigned dy = 0; dy <= (rowTie ? 1u : 0u) && !scaled; ++dy) {
                    for (unsigned dx = 0; dx <= (columnTie ? 1u : 0u) && !scaled; ++dx)
                        scaled = s == picture.getPixel(px - dx, py - dy);
                }
                notScaled += scaled ? 0 : 1;

                const sf::Color r = reference.getPixel(x, y);
                const int worst = std::max({std::abs(s.r - r.r), std::abs(s.g - r.g), std::abs(s.b - r.b)});
                total += (std::abs(s.r - r.r) + std::abs(s.g - r.g) + std::abs(s.b - r.b)) / 3.0;
                const double lightChange = std::abs(lightAt((x + 0.5) / size.x, (y + 0.5) / size.y) -
                                                    lightAt((px + 0.5) / 640.0, (py + 0.5) / 400.0));
                const int lightBound = static_cast<int>(std::ceil(255.0 * lightChange)) + 2;
                if (worst > lightBound) {
                    ++pastLight;
                    largestPastLight = std::max(largestPastLight, worst - lightBound);
                }
            }
        }
        const double pixels = static_cast<double>(size.x) * size.y;
        const double pastFraction = pastLight / pixels;
        const double meanDifference = total / pixels;
        EXPECT_EQ(notScaled, 0) << where << ": screen pixels that are not their picture pixel";
        EXPECT_LT(pastFraction, 0.12) << where << ": pixels past the light's change";
        EXPECT_LT(meanDifference, 1.5) << where;
        if (HasFailure()) {
            Torv::Test::saveArtefact(shown, "scaled_scene_" + where + "_shown");
            Torv::Test::saveArtefact(reference, "scaled_scene_" + where + "_straight");
            Torv::Test::saveArtefact(picture, "scaled_scene_" + where + "_picture");
            return;
        }
        std::printf("%s: %.4f of the pixels past the light's change (by up to %d), mean difference %.3f\n",
                    where.c_str(), pastFraction, largestPastLight, meanDifference);
    }
    EXPECT_GE(compared, 5);
}

// A picture drawn once must stay on the screen whatever size the screen takes, as an
// end card's trails do (the window is never cleared during a card): carried into each
// new picture when the size drawn at changes, and into the screen itself when that
// is drawn into straight again. Only a new size drawn at makes a new picture, and none
// is ever larger than 640x400.
TEST(SceneTargetSizes, KeepThePictureAndMakeANewOneOnlyWhenTheSizeDrawnAtChanges) {
    struct Step {
        sf::Vector2u screen;
        sf::Vector2u drawn;
        std::int64_t picturesMade;
    };
    const std::vector<Step> steps = {
        {{1920, 1080}, {640, 400}, 1}, // full screen: drawn here, the rest only shown
        {{1280, 1024}, {640, 400}, 1}, // another full screen: the same picture
        {{7680, 4320}, {640, 400}, 1}, // a very large one: the picture stays small
        {{800, 300}, {640, 300}, 2},   // low: the picture follows the screen's height
        {{641, 400}, {640, 400}, 3},   // just wider than the window
        {{640, 400}, {640, 400}, 3},   // the window's own size: drawn into straight
    };
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(steps[0].screen.x, steps[0].screen.y));
    const sf::View view(sf::FloatRect(0.f, 0.f, 320.f, 200.f));
    screen.setView(view);
    SceneTarget scene(screen, true);
    sf::RenderTarget& target = scene.target();
    target.clear(sf::Color::Black);
    sf::RectangleShape red({160.f, 100.f});
    red.setFillColor(sf::Color::Red);
    target.draw(red);
    sf::RectangleShape green({80.f, 50.f});
    green.setPosition(240.f, 150.f);
    green.setFillColor(sf::Color::Green);
    target.draw(green);

    for (const Step& step : steps) {
        const std::string where = std::to_string(step.screen.x) + "x" + std::to_string(step.screen.y);
        if (screen.getSize() != step.screen) {
            // A resized window has lost what it showed.
            ASSERT_TRUE(screen.create(step.screen.x, step.screen.y)) << where;
            screen.setView(view);
        }
        scene.display();
        EXPECT_EQ(scene.drawnSize(), step.drawn) << where;
        EXPECT_EQ(scene.picturesMade, step.picturesMade) << where;
        EXPECT_EQ(scene.offScreen(), step.screen != step.drawn) << where;
        const sf::Image shown = screen.getTexture().copyToImage();
        auto at = [&](double fx, double fy) {
            return shown.getPixel(static_cast<unsigned>(fx * step.screen.x), static_cast<unsigned>(fy * step.screen.y));
        };
        EXPECT_EQ(at(0.25, 0.25), sf::Color::Red) << where;
        EXPECT_EQ(at(0.49, 0.49), sf::Color::Red) << where;
        EXPECT_EQ(at(0.9, 0.9), sf::Color::Green) << where;
        EXPECT_EQ(at(0.76, 0.76), sf::Color::Green) << where;
        EXPECT_EQ(at(0.6, 0.3), sf::Color::Black) << where;
        EXPECT_EQ(at(0.3, 0.6), sf::Color::Black) << where;
    }
}

// The picture setting, changed between frames: sharp draws at the screen's size, fast
// at most 640x400 and scaled, and the screen shows the frame either way. With a picture
// drawn off-screen, showAgain() puts it on the screen once more, whatever the screen
// held since.
TEST(SceneTargetSizes, ThePictureSettingChangesTheSizeDrawnAt) {
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(1280, 800));
    screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    SceneTarget scene(screen, false);
    sf::RectangleShape red({160.f, 100.f});
    red.setFillColor(sf::Color::Red);
    const auto shows = [&](const std::string& when) {
        const sf::Image shown = screen.getTexture().copyToImage();
        EXPECT_EQ(shown.getPixel(300, 180), sf::Color::Red) << when;
        EXPECT_EQ(shown.getPixel(900, 600), sf::Color::Black) << when;
    };
    struct Step {
        bool scaled;
        sf::Vector2u drawn;
    };
    for (const Step& step :
         {Step{false, {1280, 800}}, Step{true, {640, 400}}, Step{false, {1280, 800}}, Step{true, {640, 400}}}) {
        scene.setScaled(step.scaled);
        sf::RenderTarget& target = scene.target();
        target.clear(sf::Color::Black);
        target.draw(red);
        scene.display();
        const std::string when = step.scaled ? "fast" : "sharp";
        EXPECT_EQ(scene.drawnSize(), step.drawn) << when;
        EXPECT_EQ(scene.offScreen(), step.scaled) << when;
        shows(when);
    }
    screen.clear(sf::Color::Blue);
    scene.showAgain();
    shows("shown again");
}

std::string sizeName(const ::testing::TestParamInfo<sf::Vector2u>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

// The game's window, and two full screens: few, as each large picture costs time.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ScaledScene,
                         ::testing::Values(sf::Vector2u(640, 400), sf::Vector2u(1280, 1024), sf::Vector2u(1920, 1080)),
                         sizeName);

} // namespace
