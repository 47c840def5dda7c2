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

} // namespace

void SpriteBatch::begin(sf::RenderTarget& target) {
    target_ = &target;
    view_ = visibleArea(target.getView());
    for (std::size_t i = 0; i < runCount_; ++i)
        runs_[i].vertices.clear();
    runCount_ = 0;
    submitted_ = 0;
    drawCalls = 0;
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
    }
    const sf::Vertex corners[4] = {
        {transform.transformPoint(0.f, 0.f), colour, {left, top}},
        {transform.transformPoint(0.f, local.height), colour, {left, bottom}},
        {transform.transformPoint(local.width, 0.f), colour, {right, top}},
        {transform.transformPoint(local.width, local.height), colour, {right, bottom}},
    };
    const sf::FloatRect bounds = boundsOf(corners);
    // A sprite wholly outside the view changes no pixel; nor does a transparent one
    // blended by its alpha, unless a shader decides the alpha itself.
    if (!overlaps(bounds, view_))
        return;
    if (colour.a == 0 && !states.shader && sameBlend(states.blendMode, sf::BlendAlpha))
        return;

    Run& run = runFor(texture, states, bounds);
    // A strip's triangles: (0, 1, 2) and then (2, 1, 3).
    for (int i : {0, 1, 2, 2, 1, 3})
        run.vertices.push_back(corners[i]);
}

SpriteBatch::Run& SpriteBatch::runFor(const sf::Texture* texture, const sf::RenderStates& states,
                                      const sf::FloatRect& bounds) {
    // Join the latest run of the same texture and states unless something drawn after
    // it covers part of this sprite: then the sprite must come after that.
    const std::size_t oldest = std::max(submitted_, runCount_ > kLookBack ? runCount_ - kLookBack : 0);
    for (std::size_t i = runCount_; i > oldest; --i) {
        Run& run = runs_[i - 1];
        if (run.texture == texture && run.shader == states.shader && sameBlend(run.blendMode, states.blendMode)) {
            run.bounds = unite(run.bounds, bounds);
            return run;
        }
        if (overlaps(run.bounds, bounds))
            break;
    }
    if (runCount_ == runs_.size())
        runs_.emplace_back();
    Run& run = runs_[runCount_++];
    run.texture = texture;
    run.shader = states.shader;
    run.blendMode = states.blendMode;
    run.bounds = bounds;
    return run;
}

void SpriteBatch::flush() {
    if (!target_)
        return;
    for (; submitted_ < runCount_; ++submitted_) {
        const Run& run = runs_[submitted_];
        sf::RenderStates states(run.blendMode, sf::Transform::Identity, run.texture, run.shader);
        target_->draw(run.vertices.data(), run.vertices.size(), sf::Triangles, states);
        ++drawCalls;
    }
}

std::vector<sf::Vertex> SpriteBatch::pictureVertices() const {
    std::vector<sf::Vertex> all;
    for (std::size_t i = 0; i < runCount_; ++i)
        all.insert(all.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
    return all;
}

} // namespace Torv
