// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/sprite_batch.h"

#include <algorithm>
#include <cmath>

namespace Torv {

namespace {

// How far back a sprite may look for a run to join; bounds the cost per sprite.
constexpr std::size_t kLookBack = 64;

// Sharing an edge counts as overlapping: the test only has to be safe, not tight.
bool overlaps(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}

sf::FloatRect boundsOf(const sf::Vertex (&corners)[4]) {
    float left = corners[0].position.x;
    float right = left;
    float top = corners[0].position.y;
    float bottom = top;
    for (const sf::Vertex& v : corners) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    return {left, top, right - left, bottom - top};
}

sf::FloatRect unite(const sf::FloatRect& a, const sf::FloatRect& b) {
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// The part of the world the view shows; nothing outside it can reach a pixel.
sf::FloatRect visibleArea(const sf::View& view) {
    if (view.getRotation() != 0.f)
        return {-1e9f, -1e9f, 2e9f, 2e9f};
    const sf::Vector2f size(std::abs(view.getSize().x), std::abs(view.getSize().y));
    return {view.getCenter() - size / 2.f, size};
}

bool sameBlend(const sf::BlendMode& a, const sf::BlendMode& b) {
    return a == b;
}

// Whether the sprite lands texel for texel on whole scene pixels: no rotation or scale
// and its top-left corner on a whole pixel.
bool texelForTexel(const sf::Transform& transform, const sf::Vector2f& corner) {
    const float* m = transform.getMatrix();
    return m[0] == 1.f && m[1] == 0.f && m[4] == 0.f && m[5] == 1.f && std::floor(corner.x) == corner.x &&
           std::floor(corner.y) == corner.y && std::abs(corner.x) < 1e6f && std::abs(corner.y) < 1e6f;
}

} // namespace

void SpriteBatch::begin(sf::RenderTarget& target) {
    target_ = &target;
    view_ = target.getView();
    viewArea_ = visibleArea(view_);
    for (std::size_t i = 0; i < runCount_; ++i)
        runs_[i].vertices.clear();
    pending_.clear();
    runCount_ = 0;
    submitted_ = 0;
    drawCalls = 0;
    textureChanges = 0;
    spritesHidden = 0;
    spritesCut = 0;
    lastTexture_ = nullptr;
}

void SpriteBatch::draw(const sf::Sprite& sprite, const sf::RenderStates& states) {
    const sf::Texture* texture = sprite.getTexture();
    if (!texture || !target_)
        return;
    // The corners as sf::Sprite gives them to the target: transformed on the CPU, in
    // the same order, so the rasteriser sees the same two triangles.
    const sf::Transform transform = states.transform * sprite.getTransform();
    const sf::FloatRect local = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    float left = static_cast<float>(rect.left);
    float top = static_cast<float>(rect.top);
    float right = left + static_cast<float>(rect.width);
    float bottom = top + static_cast<float>(rect.height);
    const sf::Color colour = sprite.getColor();

    const TextureAtlas::Place* place = atlas ? atlas->find(texture) : nullptr;
    // Only a rectangle inside the image can be read from the page: outside it the lone
    // texture clamps or repeats, the page shows its neighbours.
    if (place && std::min(left, right) >= 0.f && std::min(top, bottom) >= 0.f &&
        std::max(left, right) <= static_cast<float>(place->size.x) &&
        std::max(top, bottom) <= static_cast<float>(place->size.y)) {
        texture = place->page;
        left += place->offset.x;
        right += place->offset.x;
        top += place->offset.y;
        bottom += place->offset.y;
    } else {
        place = nullptr;
    }
    Pending pending;
    pending.corners[0] = {transform.transformPoint(0.f, 0.f), colour, {left, top}};
    pending.corners[1] = {transform.transformPoint(0.f, local.height), colour, {left, bottom}};
    pending.corners[2] = {transform.transformPoint(local.width, 0.f), colour, {right, top}};
    pending.corners[3] = {transform.transformPoint(local.width, local.height), colour, {right, bottom}};
    const sf::FloatRect bounds = boundsOf(pending.corners);
    // A sprite wholly outside the view changes no pixel; nor does a transparent one
    // blended by its alpha, unless a shader decides the alpha itself.
    if (!overlaps(bounds, viewArea_))
        return;
    if (colour.a == 0 && !states.shader && sameBlend(states.blendMode, sf::BlendAlpha))
        return;

    pending.texture = texture;
    pending.shader = states.shader;
    pending.blendMode = states.blendMode;
    pending.shape.bounds = bounds;
    // Texel for texel: nearest sampling of an image whose masks are known, unflipped.
    if (place && !texture->isSmooth() && rect.width > 0 && rect.height > 0 &&
        texelForTexel(transform, pending.corners[0].position)) {
        pending.shape.image = place;
        pending.shape.origin = {static_cast<int>(pending.corners[0].position.x),
                                static_cast<int>(pending.corners[0].position.y)};
        pending.shape.texels = rect;
        pending.shape.cover = colour.a == 255 && sameBlend(states.blendMode, sf::BlendAlpha);
    } else if (place && rect == sf::IntRect(0, 0, static_cast<int>(place->size.x), static_cast<int>(place->size.y)) &&
               place->visibleBox.width > 0 && sameBlend(states.blendMode, sf::BlendAlpha)) {
        // Elsewhere a texel paints only where it is not fully transparent, or (sampled
        // smoothly) one texel round that; beyond, the sprite leaves every pixel as it
        // was, so what hides it and what it must keep its order with is judged on the
        // rest. The quad itself is drawn whole: trimming it would move its texture
        // coordinates by a rounding.
        const float* m = transform.getMatrix();
        const sf::IntRect box = place->visibleBox;
        if (m[0] == 1.f && m[1] == 0.f && m[4] == 0.f && m[5] == 1.f) {
            const sf::Vector2f corner = pending.corners[0].position;
            const float x0 = static_cast<float>(std::max(box.left - 1, 0));
            const float y0 = static_cast<float>(std::max(box.top - 1, 0));
            const float x1 = static_cast<float>(std::min(box.left + box.width + 1, rect.width));
            const float y1 = static_cast<float>(std::min(box.top + box.height + 1, rect.height));
            pending.shape.bounds = {corner.x + x0, corner.y + y0, x1 - x0, y1 - y0};
            // Unscaled and sampled smoothly, its interior hides what lies behind.
            if (texture->isSmooth()) {
                pending.shape.smooth = &place->smoothCover;
                pending.shape.corner = corner;
                pending.shape.cover = colour.a == 255;
            }
        }
    }
    pending_.push_back(pending);
}

SpriteBatch::Run& SpriteBatch::newRun(const Pending& sprite, const sf::FloatRect& bounds) {
    if (runCount_ == runs_.size())
        runs_.emplace_back();
    Run& run = runs_[runCount_++];
    run.texture = sprite.texture;
    run.shader = sprite.shader;
    run.blendMode = sprite.blendMode;
    run.bounds = bounds;
    return run;
}

SpriteBatch::Run& SpriteBatch::runAfter(const Pending& sprite, std::uint32_t latest, const sf::FloatRect& bounds) {
    // The earliest run of the same states that no later run keeps it from: joining
    // early leaves the later runs free for the sprites still to come.
    const std::size_t lookBack = runCount_ > kLookBack ? runCount_ - kLookBack : 0;
    const std::size_t oldest = std::max({submitted_, lookBack, latest > 0 ? std::size_t{latest} - 1 : 0});
    for (std::size_t i = oldest; i < runCount_; ++i) {
        Run& run = runs_[i];
        if (run.texture == sprite.texture && run.shader == sprite.shader && sameBlend(run.blendMode, sprite.blendMode))
            return run;
    }
    return newRun(sprite, bounds);
}

std::uint32_t SpriteBatch::latestRunTouching(const sf::IntRect& pixels) const {
    const auto width = static_cast<std::size_t>(occlusion_.size().x);
    std::uint32_t latest = 0;
    for (int y = pixels.top; y < pixels.top + pixels.height; ++y) {
        const std::uint32_t* row = &lastRun_[static_cast<std::size_t>(y) * width];
        for (int x = pixels.left; x < pixels.left + pixels.width; ++x)
            latest = std::max(latest, row[x]);
    }
    return latest;
}

void SpriteBatch::markTouched(const sf::IntRect& pixels, const Run& run) {
    const auto mark = static_cast<std::uint32_t>(&run - runs_.data()) + 1;
    const auto width = static_cast<std::size_t>(occlusion_.size().x);
    for (int y = pixels.top; y < pixels.top + pixels.height; ++y) {
        std::uint32_t* row = &lastRun_[static_cast<std::size_t>(y) * width];
        std::fill(row + pixels.left, row + pixels.left + pixels.width, mark);
    }
}

void SpriteBatch::append(Run& run, const sf::Vertex (&corners)[4]) {
    // A strip's triangles: (0, 1, 2) and then (2, 1, 3).
    for (int i : {0, 1, 2, 2, 1, 3})
        run.vertices.push_back(corners[i]);
}

void SpriteBatch::placeWhole(const Pending& sprite) {
    const sf::FloatRect bounds = sprite.shape.bounds;
    if (!occlusion_.active()) {
        // Without a map of the view: join the latest run of the same states unless a
        // run begun after it overlaps this sprite on screen.
        const std::size_t lookBack = runCount_ > kLookBack ? runCount_ - kLookBack : 0;
        for (std::size_t i = runCount_; i > std::max(submitted_, lookBack); --i) {
            Run& run = runs_[i - 1];
            if (run.texture == sprite.texture && run.shader == sprite.shader &&
                sameBlend(run.blendMode, sprite.blendMode)) {
                run.bounds = unite(run.bounds, bounds);
                append(run, sprite.corners);
                return;
            }
            if (overlaps(run.bounds, bounds))
                break;
        }
        append(newRun(sprite, bounds), sprite.corners);
        return;
    }
    const sf::IntRect pixels = occlusion_.pixelsTouched(bounds);
    Run& run = runAfter(sprite, latestRunTouching(pixels), bounds);
    append(run, sprite.corners);
    markTouched(pixels, run);
}

void SpriteBatch::placeTexels(const Pending& sprite, const sf::IntRect& part) {
    // A sprite drawn texel for texel may be split anywhere between its rows: each run
    // of rows goes to the earliest run it may join, so a row that touches nothing drawn
    // since does not hold the whole sprite back.
    const Occlusion::Shape& shape = sprite.shape;
    const sf::Vector2i at = shape.origin - occlusion_.corner() + sf::Vector2i(part.left, part.top);
    const sf::Vector2i size = occlusion_.size();
    const int left = std::max(at.x, 0);
    const int right = std::min(at.x + part.width, size.x);
    const int top = std::max(at.y, 0);
    const int bottom = std::min(at.y + part.height, size.y);
    if (left >= right || top >= bottom)
        return;
    const sf::Color colour = sprite.corners[0].color;
    const sf::Vector2f texelOrigin = sprite.corners[0].texCoords - sf::Vector2f(shape.origin - occlusion_.corner());
    auto emit = [&](Run& run, int from, int to) {
        const sf::IntRect pixels(left, from, right - left, to - from);
        const sf::Vector2f position(static_cast<float>(left), static_cast<float>(from));
        const sf::Vector2f extent(static_cast<float>(right - left), static_cast<float>(to - from));
        const sf::Vector2f scene = position + sf::Vector2f(occlusion_.corner());
        const sf::Vector2f texel = texelOrigin + position;
        const sf::Vertex corners[4] = {
            {scene, colour, texel},
            {{scene.x, scene.y + extent.y}, colour, {texel.x, texel.y + extent.y}},
            {{scene.x + extent.x, scene.y}, colour, {texel.x + extent.x, texel.y}},
            {scene + extent, colour, texel + extent},
        };
        append(run, corners);
        markTouched(pixels, run);
    };
    // Runs are kept by index: a new run may move the others in memory.
    std::size_t current = 0;
    bool started = false;
    int from = top;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t latest = latestRunTouching({left, y, right - left, 1});
        const auto index = static_cast<std::size_t>(&runAfter(sprite, latest, shape.bounds) - runs_.data());
        if (started && index != current) {
            emit(runs_[current], from, y);
            from = y;
        }
        current = index;
        started = true;
    }
    emit(runs_[current], from, bottom);
}

void SpriteBatch::flush() {
    if (!target_)
        return;
    const std::size_t count = pending_.size();
    occlusion_.begin(view_);
    const sf::Vector2i mapSize = occlusion_.size();
    lastRun_.assign(static_cast<std::size_t>(mapSize.x) * static_cast<std::size_t>(mapSize.y), 0);

    // From the last sprite to the first: what later sprites hide is left out.
    pieceRanges_.assign(count, {0, 0});
    visibility_.assign(count, 1);
    pieces_.clear();
    if (cull && occlusion_.active()) {
        for (std::size_t i = count; i-- > 0;) {
            if (!occlusion_.see(pending_[i].shape, found_)) {
                visibility_[i] = 0;
                ++spritesHidden;
            } else if (!found_.empty()) {
                ++spritesCut;
                pieceRanges_[i] = {pieces_.size(), pieces_.size() + found_.size()};
                pieces_.insert(pieces_.end(), found_.begin(), found_.end());
            }
        }
    }

    // Then in the world's order, into runs.
    for (std::size_t i = 0; i < count; ++i) {
        if (visibility_[i] == 0)
            continue;
        const Pending& sprite = pending_[i];
        const Occlusion::Shape& shape = sprite.shape;
        if (!shape.image || !occlusion_.active()) {
            placeWhole(sprite);
        } else if (pieceRanges_[i].first == pieceRanges_[i].second) {
            placeTexels(sprite, {0, 0, shape.texels.width, shape.texels.height});
        } else {
            for (std::size_t k = pieceRanges_[i].first; k < pieceRanges_[i].second; ++k)
                placeTexels(sprite, pieces_[k]);
        }
    }
    pending_.clear();

    for (; submitted_ < runCount_; ++submitted_) {
        const Run& run = runs_[submitted_];
        sf::RenderStates states(run.blendMode, sf::Transform::Identity, run.texture, run.shader);
        target_->draw(run.vertices.data(), run.vertices.size(), sf::Triangles, states);
        ++drawCalls;
        if (run.texture != lastTexture_)
            ++textureChanges;
        lastTexture_ = run.texture;
    }
}

std::vector<sf::Vertex> SpriteBatch::pictureVertices() const {
    std::vector<sf::Vertex> all;
    for (std::size_t i = 0; i < runCount_; ++i)
        all.insert(all.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
    return all;
}

} // namespace Torv
