/*
 * Draws each sprite on the target at once and also records its corners, already transformed, as
 * two triangles in a run of its own. A picture starts with begin, which sets the target that draw
 * needs and empties the previous record; pictureVertices then returns the triangles in drawing
 * order.
 */
#include "world/sprite_batch.h"

namespace Torv {

void SpriteBatch::begin(sf::RenderTarget& target) {
    target_ = &target;
    // Clearing the vertices but keeping the runs lets the next picture reuse their storage.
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
    // The sprite's own transform applies first, then the one from the states.
    const sf::Transform transform = states.transform * sprite.getTransform();
    const sf::FloatRect local = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    const float right = left + static_cast<float>(rect.width);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Color colour = sprite.getColor();
    const sf::Vertex corners[4] = {
        {transform.transformPoint(0.f, 0.f), colour, {left, top}},
        {transform.transformPoint(0.f, local.height), colour, {left, bottom}},
        {transform.transformPoint(local.width, 0.f), colour, {right, top}},
        {transform.transformPoint(local.width, local.height), colour, {right, bottom}},
    };
    if (runCount_ == runs_.size())
        runs_.emplace_back();
    Run& run = runs_[runCount_++];
    run.texture = texture;
    run.shader = states.shader;
    run.blendMode = states.blendMode;
    // Triangles 0-1-2 and 2-1-3 share the diagonal from bottom left to top right.
    for (int i : {0, 1, 2, 2, 1, 3})
        run.vertices.push_back(corners[i]);
    target_->draw(sprite, states);
    ++drawCalls;
    submitted_ = runCount_;
}

// Nothing waits here, since draw has already submitted each sprite.
void SpriteBatch::flush() {}

std::vector<sf::Vertex> SpriteBatch::pictureVertices() const {
    std::vector<sf::Vertex> all;
    for (std::size_t i = 0; i < runCount_; ++i)
        all.insert(all.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
    return all;
}

} // namespace Torv
