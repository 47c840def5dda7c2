// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game draws the world through a batching canvas that packs the tiles and the
// demons into atlas pages and merges sprites into a few vertex arrays. Its picture
// must be the one that drawing every sprite with its own call gives. Two games on
// the real assets, built from the same random sequence, are played in step with the
// same input: one draws through its batch, the other sprite by sprite.
#include "actors/enemy.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/control_step.h"
#include "game/game.h"
#include "render/sprite_canvas.h"
#include "script/replay_script.h"
#include "support/test_paths.h"
#include "window/lighting_shader.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Torv;

struct PictureDifference {
    int pixels = 0;  // pixels with any channel different
    int largest = 0; // largest difference of one channel
    int onEdges = 0; // pixels left out of the count: see onSceneEdge
};

// Whether window pixel `i` of `window` has its centre exactly on the edge between two of
// the `scene` pixels stretched over it ((i + 1/2) * scene / window is whole). Such a
// pixel may show the texel on either side: a texture coordinate interpolated to exactly
// a texel's edge rounds one way or the other depending on how the texture normalises
// it, so the lone textures and the atlas pages already disagreed there before anything
// was culled (at 1000x625, about 8,000 of 625,000 pixels). Only window sizes that are
// not a whole multiple of the scene have such lines.
bool onSceneEdge(unsigned i, unsigned window, unsigned scene) {
    return (static_cast<std::uint64_t>(2 * i + 1) * scene) % (2 * static_cast<std::uint64_t>(window)) == 0;
}

PictureDifference compare(const sf::Image& a, const sf::Image& b) {
    PictureDifference difference;
    const sf::Uint8* pa = a.getPixelsPtr();
    const sf::Uint8* pb = b.getPixelsPtr();
    const sf::Vector2u size = a.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        const bool edgeRow = onSceneEdge(y, size.y, 200);
        for (unsigned x = 0; x < size.x; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size.x + x;
            int worst = 0;
            for (std::size_t c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(static_cast<int>(pa[4 * i + c]) - static_cast<int>(pb[4 * i + c])));
            if (worst == 0)
                continue;
            if (edgeRow || onSceneEdge(x, size.x, 320)) {
                ++difference.onEdges;
                continue;
            }
            ++difference.pixels;
            difference.largest = std::max(difference.largest, worst);
        }
    }
    return difference;
}

sf::Image diffImage(const sf::Image& a, const sf::Image& b) {
    sf::Image diff;
    diff.create(a.getSize().x, a.getSize().y, sf::Color::Black);
    for (unsigned y = 0; y < a.getSize().y; ++y) {
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            if (a.getPixel(x, y) != b.getPixel(x, y))
                diff.setPixel(x, y, sf::Color::White);
        }
    }
    return diff;
}

int litPixels(const sf::Image& image) {
    int lit = 0;
    const sf::Uint8* p = image.getPixelsPtr();
    const std::size_t count = static_cast<std::size_t>(image.getSize().x) * image.getSize().y;
    for (std::size_t i = 0; i < count; ++i)
        lit += (p[4 * i] | p[4 * i + 1] | p[4 * i + 2]) != 0 ? 1 : 0;
    return lit;
}

// One game's share of a frame up to the world's drawing, as the game runs it.
void advance(Game& game, ActionFlags flags, sf::Time time) {
    game.control.parity = !game.control.parity;
    controlStep(flags, game.control, *game.hero, game.world, game.services.sounds);
    game.hud.update();
    game.enemies.update(time, *game.hero, game.world);
    game.world.wavePhase += 0.1f;
    game.world.frameCount += 1;
}

// Fire, water, a tall pillar just in front of the hero and demons around him, some of
// them standing in the element that hurts them.
void arrange(Game& game, TextureStore& textures) {
    World& world = game.world;
    auto set = [&](int x, int y, int kind, int look, int height, std::uint32_t tint) {
        const int i = World::indexOf(x, y);
        world.kind[i] = kind;
        world.spriteIndex[i] = look;
        world.height[i] = height;
        world.tint[i] = tint;
    };
    for (int x = 20; x <= 23; ++x)
        set(x, 25, Fire, Look::kFire, 16, 0xffffffffu);
    for (int x = 13; x <= 16; ++x) {
        set(x, 25, Water, Look::kWater, 8, 0xffffffffu);
        set(x, 26, Water, Look::kWater, 8, 0xffffffffu);
    }
    // The hero stands in (18, 21); these stand in the rows drawn after him.
    set(18, 23, Ground, Look::kStone, 80, 0xffffffffu);
    set(19, 23, Ground, Look::kOrange, 64, 0xc0c0ffffu);
    set(17, 24, Ground, Look::kHealing, 48, 0xffffffffu);
    set(22, 22, Potion, Look::kFirePotion, 33, 0xff0000ffu);
    set(15, 22, Key, Look::kKey, 34, 0xffffffffu);

    struct Placed {
        int kind;
        sf::Vector3f position;
    };
    // Fractional positions: smooth sampling of the demons' frames shows there.
    const std::vector<Placed> placed = {
        {DemonKind::kOctopus, {20.f * 16.f + 5.3f, 16.f, 25.f * 8.f + 3.7f}},
        {DemonKind::kBurningHead, {14.f * 16.f + 9.1f, 16.f, 26.f * 8.f + 1.4f}},
        {DemonKind::kWinged, {15.f * 16.f + 2.6f, 16.f, 25.f * 8.f + 6.2f}},
        {DemonKind::kOctopus, {24.f * 16.f + 11.5f, 16.f, 19.f * 8.f + 2.9f}},
        {DemonKind::kBurningHead, {12.f * 16.f + 7.7f, 16.f, 17.f * 8.f + 5.5f}},
        {DemonKind::kWinged, {19.f * 16.f + 0.4f, 16.f, 28.f * 8.f + 0.8f}},
        {DemonKind::kOctopus, {26.f * 16.f + 3.3f, 16.f, 30.f * 8.f + 4.1f}},
        {DemonKind::kBurningHead, {10.f * 16.f + 14.2f, 16.f, 23.f * 8.f + 7.3f}},
    };
    for (const Placed& p : placed) {
        auto demon = std::make_shared<Enemy>(textures, p.kind);
        demon->position = p.position;
        game.enemies.demons[demon->id] = demon;
    }

    // Where demons hiding what lies behind them could go wrong: one on whole pixels,
    // its edges on the blocks' edges, with another half in front of it (one cell on
    // and down, 12 pixels right and 8 down on screen); one half a pixel off the grid,
    // where the sampling reads the most texels; one of a translucent colour, which
    // must hide nothing.
    const std::vector<Placed> edges = {
        {DemonKind::kWinged, {12.f * 16.f, 16.f, 26.f * 8.f}},
        {DemonKind::kOctopus, {13.f * 16.f + 4.5f, 16.f, 27.f * 8.f + 0.25f}},
        {DemonKind::kBurningHead, {22.f * 16.f + 8.5f, 16.f, 28.f * 8.f + 4.f}},
        {DemonKind::kOctopus, {16.f * 16.f + 6.2f, 16.f, 28.f * 8.f + 2.7f}},
    };
    for (const Placed& p : edges) {
        auto demon = std::make_shared<Enemy>(textures, p.kind);
        demon->position = p.position;
        game.enemies.demons[demon->id] = demon;
        if (&p == &edges.back()) {
            for (sf::Sprite& frame : demon->frames)
                frame.setColor(sf::Color(255, 255, 255, 150));
        }
    }
}

// A crowd round the hero: demons of every kind on every other cell from two rows above
// him to ten rows below, at fractional places, so they stand behind, beside and in
// front of the cells and of each other.
void crowd(Game& game, TextureStore& textures) {
    int n = 0;
    for (int y = 19; y <= 31; y += 2) {
        for (int x = 11; x <= 25; x += 2) {
            auto demon = std::make_shared<Enemy>(textures, n % 3);
            const float fx = static_cast<float>((n * 37) % 160) / 10.f;
            const float fz = static_cast<float>((n * 53) % 80) / 10.f;
            demon->position = {static_cast<float>(x) * 16.f + fx, 16.f, static_cast<float>(y) * 8.f + fz};
            game.enemies.demons[demon->id] = demon;
            ++n;
        }
    }
}

// Walks that scroll every way, step between rows, turn, stop and cast.
std::vector<ActionFlags> walk() {
    const std::vector<ScriptCommand> commands = parseScript("hold 20 right\n"
                                                            "hold 13 down\n"
                                                            "hold 9 left down\n"
                                                            "wait 3\n"
                                                            "hold 26 left\n"
                                                            "hold 11 up\n"
                                                            "hold 4 fire\n"
                                                            "hold 7 right up\n"
                                                            "hold 6 water\n"
                                                            "hold 12 down right\n");
    std::vector<ActionFlags> flags;
    for (const ScriptCommand& command : commands) {
        for (std::int64_t i = 0; i < command.frames; ++i)
            flags.push_back(command.kind == ScriptCommand::Kind::Hold ? command.flags : 0);
    }
    return flags;
}

enum class Demons { None, Few, Crowd };

struct Case {
    sf::Vector2u size; // of the window; the scene is always the 320x200 view
    Demons demons;
};

class BatchedDrawing : public ::testing::TestWithParam<Case> {
protected:
    BatchedDrawing() {
        shader.load(texts.loadText(Res::kVertexShader), texts.loadText(Res::kFragmentShader));
        const sf::Vector2u size = GetParam().size;
        EXPECT_TRUE(batchedTarget.create(size.x, size.y));
        EXPECT_TRUE(referenceTarget.create(size.x, size.y));
        EXPECT_TRUE(scratch.create(1, 1));
        const sf::View scene(sf::FloatRect(0.f, 0.f, 320.f, 200.f));
        batchedTarget.setView(scene);
        referenceTarget.setView(scene);
        shader.setUniform("resolution", sf::Vector2f(size));
        batched = std::make_unique<Game>(GameServices{textures, sounds, texts, &shader, batchedRandom});
        reference = std::make_unique<Game>(GameServices{textures, sounds, texts, &shader, referenceRandom});
        arrange(*batched, textures);
        arrange(*reference, textures);
        if (GetParam().demons == Demons::Crowd) {
            crowd(*batched, textures);
            crowd(*reference, textures);
        }
        if (GetParam().demons == Demons::None) {
            // None has entered the world yet, so no cell points at them.
            batched->enemies.demons.clear();
            reference->enemies.demons.clear();
        }
    }

    void advanceBoth(ActionFlags flags, sf::Time time) {
        for (Game* game : {batched.get(), reference.get()}) {
            // Without demons the spawn clock is held at its start, so none appears.
            if (GetParam().demons == Demons::None)
                game->enemies.firstUpdate = true;
            advance(*game, flags, time);
        }
    }

    // The world's pass of one frame through `canvas`; `finish` submits what it holds.
    template <typename Finish>
    void drawWorld(Game& game, SpriteCanvas& canvas, sf::RenderTexture& target, Finish finish) {
        shader.setUniform("lightPos", game.hero->lightPos);
        target.clear(sf::Color::Black);
        const CameraSplit split = splitCamera(game.world.scroll.x, game.world.scroll.y);
        game.world.draw(canvas, split.shiftX, split.shiftY, split.firstColumn, split.firstRow, &shader);
        finish();
        target.display();
    }

    TextStore texts;
    TextureStore textures;
    SoundStore sounds;
    LightingShader shader;
    Random batchedRandom;
    Random referenceRandom;
    std::unique_ptr<Game> batched;
    std::unique_ptr<Game> reference;
    sf::RenderTexture batchedTarget;
    sf::RenderTexture referenceTarget;
    sf::RenderTexture scratch;
};

TEST_P(BatchedDrawing, ShowsTheSamePictureAsOneDrawCallPerSprite) {
    const std::vector<ActionFlags> flags = walk();
    std::set<int> shiftsY;
    int compared = 0;
    std::int64_t hidden = 0;
    std::int64_t cut = 0;
    for (std::size_t n = 0; n < flags.size(); ++n) {
        const sf::Time time = scriptedTime(static_cast<std::int64_t>(n) + 1);
        advanceBoth(flags[n], time);

        // Between the compared frames the pass still runs (it carries the world's logic),
        // into a target of one pixel that costs next to nothing.
        const bool comparedFrame = n % 3 == 0;
        sf::RenderTexture& fastTarget = comparedFrame ? batchedTarget : scratch;
        sf::RenderTexture& slowTarget = comparedFrame ? referenceTarget : scratch;
        // The game's path: its own atlas and batch.
        SpriteBatch& batch = batched->batch;
        batch.begin(fastTarget);
        drawWorld(*batched, batch, fastTarget, [&] { batch.flush(); });
        hidden += batch.spritesHidden;
        cut += batch.spritesCut;
        TargetCanvas plain(slowTarget);
        drawWorld(*reference, plain, slowTarget, [] {});
        ASSERT_EQ(batched->world.scroll, reference->world.scroll) << "the games went apart at frame " << n;
        shiftsY.insert(splitCamera(reference->world.scroll.x, reference->world.scroll.y).shiftY);
        if (!comparedFrame)
            continue;
        const sf::Image fast = batchedTarget.getTexture().copyToImage();
        const sf::Image slow = referenceTarget.getTexture().copyToImage();

        ++compared;
        ASSERT_GT(litPixels(slow), static_cast<int>(slow.getSize().x * slow.getSize().y / 3))
            << "the scene should fill most of the view";
        const PictureDifference difference = compare(fast, slow);
        if (difference.pixels + difference.onEdges > 0) {
            const std::string stem = Torv::Test::outputDir() + "/batched_" + std::to_string(GetParam().size.x) +
                                     (GetParam().demons != Demons::None ? "_demons" : "") + "_frame" +
                                     std::to_string(n);
            fast.saveToFile(stem + "_batched.png");
            slow.saveToFile(stem + "_reference.png");
            diffImage(fast, slow).saveToFile(stem + "_diff.png");
        }
        const std::string where = "frame " + std::to_string(n) + ": " + std::to_string(difference.pixels) +
                                  " pixels differ, by up to " + std::to_string(difference.largest) + " (and " +
                                  std::to_string(difference.onEdges) + " on scene pixel edges)";
        // The demons are sampled smoothly at fractional places, and the atlas page
        // normalises their texture coordinates by its own size: a bilinear weight moves
        // by one step now and then, a little more often the more demons there are.
        const int pixels = static_cast<int>(slow.getSize().x * slow.getSize().y);
        if (GetParam().demons != Demons::None) {
            EXPECT_LE(difference.largest, 2) << where;
            EXPECT_LT(difference.pixels, GetParam().demons == Demons::Crowd ? pixels / 200 : pixels / 1000) << where;
        } else {
            EXPECT_EQ(difference.pixels, 0) << where;
        }
    }
    EXPECT_GT(compared, 30);
    // The pictures must have been the culled ones: many blocks hide others.
    EXPECT_GT(hidden, 100 * compared) << "sprites hidden by later ones should have been left out";
    EXPECT_GT(cut, 100 * compared) << "sprites partly hidden should have been cut down";
    EXPECT_GT(shiftsY.size(), 4u) << "the walk should put the hero between rows";
}

// The game's own window, the scene's own size, and sizes that are not a whole multiple
// of it: there a window pixel's centre can fall on the edge between two scene pixels.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const kDemons[] = {"WithoutDemons", "WithDemons", "WithACrowdOfDemons"};
    return std::to_string(info.param.size.x) + "x" + std::to_string(info.param.size.y) +
           kDemons[static_cast<int>(info.param.demons)];
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, BatchedDrawing,
                         ::testing::Values(Case{{320, 200}, Demons::Few}, Case{{640, 400}, Demons::Few},
                                           Case{{320, 200}, Demons::None}, Case{{640, 400}, Demons::None},
                                           Case{{640, 400}, Demons::Crowd}, Case{{1000, 625}, Demons::None},
                                           Case{{1000, 625}, Demons::Crowd}, Case{{333, 211}, Demons::None},
                                           Case{{333, 211}, Demons::Crowd}, Case{{1920, 1080}, Demons::None},
                                           Case{{1920, 1080}, Demons::Crowd}),
                         caseName);

} // namespace
