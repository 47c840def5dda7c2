// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene_target.h"

#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>

namespace Torv {

namespace {

constexpr unsigned kTexture2d = 0x0DE1;          // GL_TEXTURE_2D
constexpr unsigned kTextureBinding2d = 0x8069;   // GL_TEXTURE_BINDING_2D
constexpr unsigned kTextureWidth = 0x1000;       // GL_TEXTURE_WIDTH
constexpr unsigned kTextureHeight = 0x1001;      // GL_TEXTURE_HEIGHT
constexpr int kRgba = 0x1908;                    // GL_RGBA
constexpr unsigned kBgra = 0x80E1;               // GL_BGRA
constexpr unsigned kUnsignedInt8888Rev = 0x8367; // GL_UNSIGNED_INT_8_8_8_8_REV

// The copy is a plain texture fetch: no colour, no light, no blending.
const char* const kCopyShader = "uniform sampler2D picture;\n"
                                "void main() { gl_FragColor = texture2D(picture, gl_TexCoord[0].xy); }\n";

// Stores the picture's texels as a screen stores its pixels: blue, green, red, alpha
// in one 32-bit word. Mesa's software rasteriser copies such a texture into the
// window with a plain fetch at the speed of memory, where a texture in the library's
// own order goes through its general pixel pipeline, several times slower at full
// screen. To OpenGL it is still an RGBA texture, so drawing into it and reading it
// back are unchanged. Looked up through the context, as the game links no OpenGL
// library of its own; without them the texture keeps its layout and only the speed
// differs.
void layOutAsTheScreen(const sf::Texture& texture) {
    using GetIntegerv = void (*)(unsigned, int*);
    using GetTexLevelParameteriv = void (*)(unsigned, int, unsigned, int*);
    using BindTexture = void (*)(unsigned, unsigned);
    using TexImage2d = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
    const auto getIntegerv = reinterpret_cast<GetIntegerv>(sf::Context::getFunction("glGetIntegerv"));
    const auto getLevel =
        reinterpret_cast<GetTexLevelParameteriv>(sf::Context::getFunction("glGetTexLevelParameteriv"));
    const auto bindTexture = reinterpret_cast<BindTexture>(sf::Context::getFunction("glBindTexture"));
    const auto texImage2d = reinterpret_cast<TexImage2d>(sf::Context::getFunction("glTexImage2D"));
    if (!getIntegerv || !getLevel || !bindTexture || !texImage2d) {
        return;
    }
    int bound = 0;
    getIntegerv(kTextureBinding2d, &bound);
    bindTexture(kTexture2d, texture.getNativeHandle());
    // The size OpenGL holds, which the library may have rounded up.
    int width = 0;
    int height = 0;
    getLevel(kTexture2d, 0, kTextureWidth, &width);
    getLevel(kTexture2d, 0, kTextureHeight, &height);
    if (width > 0 && height > 0) {
        texImage2d(kTexture2d, 0, kRgba, width, height, 0, kBgra, kUnsignedInt8888Rev, nullptr);
    }
    // The library remembers which texture it bound last; it finds it bound again.
    bindTexture(kTexture2d, static_cast<unsigned>(bound));
}

// Draws `texture` over the whole of `target`, replacing what was there, whatever
// view the target has; through `copy` when there is one.
void drawOver(sf::RenderTarget& target, const sf::Texture& texture, const sf::Shader* copy) {
    const sf::Vector2f size(target.getSize());
    const sf::Vector2f texels(texture.getSize());
    // Each screen pixel takes the texel its centre falls in: the picture's texture is
    // not smoothed, so the scene's whole pixels stay whole and sharp however far it
    // is stretched, and a copy at the same size is exact.
    const sf::Vertex quad[4] = {
        {{0.f, 0.f}, {0.f, 0.f}}, {{size.x, 0.f}, {texels.x, 0.f}}, {{0.f, size.y}, {0.f, texels.y}}, {size, texels}};
    sf::RenderStates states(&texture);
    states.blendMode = sf::BlendNone;
    states.shader = copy;
    const sf::View view = target.getView();
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
    target.draw(quad, 4, sf::TriangleStrip, states);
    target.setView(view);
}

} // namespace

SceneTarget::SceneTarget(sf::RenderWindow& window, bool scaled) : screen_(window), window_(&window), scaled_(scaled) {}

SceneTarget::SceneTarget(sf::RenderTexture& screen, bool scaled)
    : screen_(screen), screenTexture_(&screen), scaled_(scaled) {}

sf::Vector2u SceneTarget::sizeFor(sf::Vector2u screen, bool scaled) {
    if (!scaled) {
        return screen;
    }
    return {std::min(screen.x, kMostWidth), std::min(screen.y, kMostHeight)};
}

sf::Vector2u SceneTarget::drawnSize() const {
    return picture_ ? picture_->getSize() : screen_.getSize();
}

void SceneTarget::fit(sf::Vector2u screen) {
    const sf::Vector2u size = sizeFor(screen, scaled_);
    if (size == screen) {
        // A screen no larger than the largest picture is drawn into straight: the same
        // picture, without the copy. It takes over the picture so far, so an end card's
        // trails go on over it (a resized window has lost what it showed).
        if (picture_) {
            picture_->display();
            drawOver(screen_, picture_->getTexture(), copy_.get());
            picture_.reset();
        }
        return;
    }
    if (picture_ && picture_->getSize() == size) {
        return;
    }
    // Made anew only when the size drawn at changes, which a screen larger than the
    // largest picture never makes it do: one small picture at a time, and a window
    // dragged about costs one at most per frame.
    auto next = std::make_unique<sf::RenderTexture>();
    if (!next->create(size.x, size.y)) {
        // Without off-screen pictures (an OpenGL without framebuffer objects) the
        // screen is drawn into straight, at its own size, as on a GPU.
        scaled_ = false;
        fit(screen);
        return;
    }
    ++picturesMade;
    layOutAsTheScreen(next->getTexture());
    if (!copy_ && sf::Shader::isAvailable()) {
        // Made with the first off-screen picture: a window that is never larger than
        // the largest picture never pays for compiling it.
        copy_ = std::make_unique<sf::Shader>();
        if (copy_->loadFromMemory(kCopyShader, sf::Shader::Fragment)) {
            copy_->setUniform("picture", sf::Shader::CurrentTexture);
        } else {
            copy_.reset();
        }
    }
    if (picture_) {
        picture_->display();
        drawOver(*next, picture_->getTexture(), copy_.get());
    } else {
        next->clear(sf::Color::Black);
    }
    picture_ = std::move(next);
}

sf::RenderTarget& SceneTarget::target() {
    // A closed window reports no size; its last picture stays as it was.
    if (!window_ || window_->isOpen()) {
        fit(screen_.getSize());
    }
    if (!picture_) {
        return screen_;
    }
    picture_->setView(screen_.getView());
    return *picture_;
}

void SceneTarget::present() {
    target();
    if (picture_) {
        picture_->display();
        drawOver(screen_, picture_->getTexture(), copy_.get());
    }
}

void SceneTarget::display() {
    present();
    if (window_) {
        shownKept_ = false;
        if (keepsShown && !picture_) {
            const sf::Vector2u size = window_->getSize();
            shownKept_ = (shown_.getSize() == size || shown_.create(size.x, size.y));
            if (shownKept_) {
                shown_.update(*window_);
            }
        }
        window_->display();
    } else {
        screenTexture_->display();
    }
}

void SceneTarget::showAgain() {
    if (picture_) {
        // The off-screen picture still holds it.
        display();
        return;
    }
    if (window_ && shownKept_) {
        drawOver(*window_, shown_, nullptr);
        window_->display();
    } else if (window_) {
        // Nothing kept: the screen shows what it shows until the next picture.
        return;
    }
}

bool SceneTarget::readPicture(std::vector<std::uint8_t>& pixels) {
    sf::RenderTexture* source = picture_ ? picture_.get() : screenTexture_;
    if (!source) {
        return false;
    }
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    const auto readPixels = reinterpret_cast<ReadPixels>(sf::Context::getFunction("glReadPixels"));
    if (!readPixels || !source->setActive(true)) {
        return false;
    }
    const sf::Vector2u size = source->getSize();
    pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    // The layout the picture's texels have (layOutAsTheScreen): read at memory speed.
    readPixels(0, 0, static_cast<int>(size.x), static_cast<int>(size.y), kBgra, kUnsignedInt8888Rev, pixels.data());
    return true;
}

void SceneTarget::keep(sf::Texture& kept) {
    const sf::Vector2u size = drawnSize();
    if (kept.getSize() != size && !kept.create(size.x, size.y)) {
        return;
    }
    if (picture_) {
        picture_->display();
        kept.update(picture_->getTexture());
    } else if (window_) {
        kept.update(*window_);
    } else {
        screenTexture_->display();
        kept.update(screenTexture_->getTexture());
    }
}

void SceneTarget::restore(const sf::Texture& kept) {
    drawOver(target(), kept, nullptr);
}

} // namespace Torv
