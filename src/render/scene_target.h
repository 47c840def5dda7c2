// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a frame's picture is drawn before the screen shows it. Drawn straight into the
// window, every sprite, the light and the blending are paid per window pixel, which a
// software rasteriser cannot afford at full screen. Scaled, the 320x200 scene is drawn
// into a picture of at most 640x400 (twice the scene, or the window's size where that
// is smaller) and copied into the window with one scaled draw, so a frame costs about
// the same at any window size. The loop of games with its title and end cards, the
// viewer, the replay tool and the benchmark all draw through one.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Torv {

class SceneTarget {
public:
    // The largest picture drawn when scaled: the 320x200 scene at twice its size.
    static constexpr unsigned kMostWidth = 640;
    static constexpr unsigned kMostHeight = 400;

    // `scaled` false always draws straight into the screen, as on a GPU, where that
    // costs next to nothing and is sharper; true draws off-screen whenever the screen is
    // larger than the largest picture. The screen outlives the target.
    SceneTarget(sf::RenderWindow& window, bool scaled);
    SceneTarget(sf::RenderTexture& screen, bool scaled);
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // The size the scene is drawn at on a screen of `screen` pixels: the screen's own,
    // or scaled, within the largest picture on each axis.
    static sf::Vector2u sizeFor(sf::Vector2u screen, bool scaled);

    // What this frame draws on, in the screen's view (the 320x200 scene), fitted to the
    // screen's size as it is now. A picture that changes size keeps what it held,
    // scaled, so an end card that draws over the last frame still does after a resize.
    sf::RenderTarget& target();

    // Puts the picture on the screen with one scaled copy (nothing when drawn
    // straight); the screen is not shown yet, so a tool can still read it.
    void present();
    // present(), then shows the screen.
    void display();

    // Copies the picture as drawn (at the size drawn, not the screen's) into `kept`,
    // which is made that size.
    void keep(sf::Texture& kept);
    // Draws a picture kept by keep() over the whole target, one for one when the size
    // has not changed since.
    void restore(const sf::Texture& kept);

    // Draws scaled from now on, or at the screen's size (the picture setting).
    void setScaled(bool scaled) { scaled_ = scaled; }
    bool scaled() const { return scaled_; }

    // With vertical sync a display faster than the game's beat shows some pictures
    // twice: showAgain() puts the picture last shown on the screen once more and shows
    // it. Drawn straight into a window, that needs a copy of each picture, kept while
    // `keepsShown` is on.
    void showAgain();
    bool keepsShown = false;

    // Reads the picture as drawn (at drawnSize()) into `pixels`, four bytes a pixel in
    // blue, green, red, alpha order and the bottom row first, as OpenGL keeps it: no
    // image is made and nothing is flipped, for a clip that encodes every picture.
    // False when drawn into a window straight, or where OpenGL does not answer.
    bool readPicture(std::vector<std::uint8_t>& pixels);

    // Whether the scene is drawn off-screen now, and the size it is drawn at.
    bool offScreen() const { return picture_ != nullptr; }
    sf::Vector2u drawnSize() const;

    // Off-screen pictures made so far: one whenever the size drawn at changes while the
    // screen is larger than the largest picture.
    std::int64_t picturesMade = 0;

private:
    void fit(sf::Vector2u screen);

    sf::RenderTarget& screen_;
    sf::RenderWindow* window_ = nullptr;
    sf::RenderTexture* screenTexture_ = nullptr;
    bool scaled_;
    std::unique_ptr<sf::RenderTexture> picture_;
    // The shader that copies the picture to the screen, made with the first picture.
    std::unique_ptr<sf::Shader> copy_;
    // The window's last picture, when kept for showAgain().
    sf::Texture shown_;
    bool shownKept_ = false;
};

} // namespace Torv
