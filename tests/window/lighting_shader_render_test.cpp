// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The light around the hero, rendered for real: full brightness near the light,
// the steep squared fall-off to the corners, alpha left alone, and the window
// keeping the shader's idea of its size current when it is resized.
#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "support/x11_session.h"
#include "window/hooked_render_window.h"
#include "window/lighting_shader.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace Torv;
namespace support = Torv::Test;

namespace {

// What the light leaves of a channel value 255 at window pixel (x, y) counted from
// the top-left, for a window of w by h with the light at `light` (lightPos, which the
// shader reads as x/320 and y/400 of the window; the hero's (160, 200) is the centre).
double litValue(double x, double y, double w, double h, sf::Vector2f light = {160.f, 200.f}) {
    const double px = (x + 0.5) / w, py = (y + 0.5) / h;
    const double l = std::hypot(px - light.x / 320.0, py - light.y / 400.0) * 10.1;
    const double atten = std::min(1.0, 20.0 / (3.0 + 1.8 * l * l));
    return 255.0 * atten * atten;
}

void loadFromEmbedded(LightingShader& shader) {
    TextStore texts;
    shader.load(texts.loadText(Res::kVertexShader), texts.loadText(Res::kFragmentShader));
}

// A white quad over the whole 320x200 view, through the shader, with vertex alpha 128
// and blending off so the written alpha can be read back.
void drawLitQuad(sf::RenderTarget& target, const sf::Shader& shader, const sf::Texture& white) {
    sf::Sprite quad(white);
    quad.setScale(320.f, 200.f);
    quad.setColor(sf::Color(255, 255, 255, 128));
    sf::RenderStates states(&shader);
    states.blendMode = sf::BlendNone;
    target.draw(quad, states);
}

sf::Texture whiteTexture() {
    sf::Image image;
    image.create(1, 1, sf::Color::White);
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

} // namespace

TEST(LightingShader, LightFallsOffSquaredFromTheCentreAndLeavesAlpha) {
    ASSERT_TRUE(sf::Shader::isAvailable());
    LightingShader shader;
    loadFromEmbedded(shader);
    shader.setUniform("resolution", sf::Vector2f(640.f, 400.f));
    shader.setUniform("lightPos", sf::Vector2f(160.f, 200.f));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(640, 400));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    const sf::Texture white = whiteTexture();
    target.clear(sf::Color::Black);
    drawLitQuad(target, shader, white);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();

    struct Probe {
        unsigned x, y;
    };
    // The centre, the edge of the fully lit ellipse, mid-way out, and the four corners.
    const std::vector<Probe> probes = {{320, 200}, {320 + 190, 200}, {320, 200 + 118}, {560, 330},
                                       {0, 0},     {639, 0},         {0, 399},         {639, 399}};
    for (const Probe& p : probes) {
        SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
        const sf::Color c = image.getPixel(p.x, p.y);
        const double expected = litValue(p.x, p.y, 640, 400);
        EXPECT_NEAR(c.r, expected, 3.0);
        EXPECT_NEAR(c.g, expected, 3.0);
        EXPECT_NEAR(c.b, expected, 3.0);
        EXPECT_NEAR(c.a, 128, 1.0);
    }
    // About 4.5 % of the colour is left in a corner.
    EXPECT_NEAR(image.getPixel(0, 0).r / 255.0, 0.045, 0.006);
    if (HasFailure())
        support::saveArtefact(image, "lighting_shader_actual");
}

// The light away from the centre: where lightPos puts it, not at its mirror image
// across either axis (the window counts rows from the top, OpenGL from the bottom).
TEST(LightingShader, TheLightSitsWhereLightPosPutsIt) {
    ASSERT_TRUE(sf::Shader::isAvailable());
    LightingShader shader;
    loadFromEmbedded(shader);
    shader.setUniform("resolution", sf::Vector2f(640.f, 400.f));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(640, 400));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    const sf::Texture white = whiteTexture();
    struct Case {
        sf::Vector2f light;
        unsigned x, y; // the light's own window pixel
    };
    // In the top-left quarter, and in the bottom-right quarter.
    for (const Case& c : {Case{{80.f, 100.f}, 160, 100}, Case{{256.f, 340.f}, 512, 340}}) {
        SCOPED_TRACE("light at " + std::to_string(c.light.x) + "," + std::to_string(c.light.y));
        shader.setUniform("lightPos", c.light);
        target.clear(sf::Color::Black);
        drawLitQuad(target, shader, white);
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        // The light's pixel, its mirror images up/down, left/right and across the
        // centre, and a corner.
        const std::vector<sf::Vector2u> probes = {
            {c.x, c.y}, {c.x, 399 - c.y}, {639 - c.x, c.y}, {639 - c.x, 399 - c.y}, {0, 0}};
        for (const auto& p : probes) {
            SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_NEAR(static_cast<int>(image.getPixel(p.x, p.y).r), litValue(p.x, p.y, 640, 400, c.light), 3.0);
        }
        EXPECT_EQ(static_cast<int>(image.getPixel(c.x, c.y).r), 255) << "the light's own pixel is not fully lit";
        EXPECT_LT(static_cast<int>(image.getPixel(c.x, 399 - c.y).r), 128) << "the light shows upside down";
        EXPECT_LT(static_cast<int>(image.getPixel(639 - c.x, c.y).r), 128) << "the light shows mirrored left to right";
        if (HasFailure())
            support::saveArtefact(image, "lighting_shader_off_centre_actual");
    }
}

TEST(LightingShader, ResizedWindowKeepsTheLightCentredInItsNewShape) {
    HookedRenderWindow window(sf::VideoMode(320, 200, 32), "Ostravel light test", sf::Style::Titlebar,
                              sf::ContextSettings(0, 0, 8, 1, 1));
    window.setSize(sf::Vector2u(640, 400));
    window.setPosition(sf::Vector2i(0, 0));
    LightingShader shader;
    loadFromEmbedded(shader);
    window.setShader(&shader);
    shader.setUniform("lightPos", sf::Vector2f(160.f, 200.f));
    window.setSize(sf::Vector2u(800, 500));
    // The window manager may answer with its own size notification; use what it has.
    sf::Event event;
    for (int i = 0; i < 20; ++i) {
        while (window.pollEvent(event)) {
        }
        support::sleepFor(std::chrono::milliseconds(10));
    }
    const sf::Vector2u size = window.getSize();
    ASSERT_EQ(size, sf::Vector2u(800, 500));
    const sf::Texture white = whiteTexture();
    support::X11Session x;
    const auto id = x.waitForWindow("Ostravel light test", std::chrono::seconds(10));
    ASSERT_TRUE(id);
    // Draw a few frames so the picture has surely reached the screen, then read it there.
    for (int i = 0; i < 3; ++i) {
        window.clear(sf::Color::Black);
        drawLitQuad(window, shader, white);
        window.display();
    }
    const sf::Image image = x.grabWindow(*id);
    ASSERT_EQ(image.getSize(), size);
    const std::vector<sf::Vector2u> probes = {{400, 250}, {799, 250}, {400, 499}, {0, 0}, {700, 100}};
    for (const auto& p : probes) {
        SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_NEAR(image.getPixel(p.x, p.y).r, litValue(p.x, p.y, size.x, size.y), 3.0);
    }
    if (HasFailure())
        support::saveArtefact(image, "lighting_shader_resized_actual");
}
