// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture_store.h"

#include "assets/resource_access.h"

#include <stdexcept>

namespace Torv {

TextureStore::TextureStore(const ResourceTable& table, ErrorBox box) : table(table), box(std::move(box)) {}

sf::Texture& TextureStore::getTexture(ResourceId id) {
    const ResourceBytes bytes = reachResource(table, box, id);
    sf::Image image;
    if (!image.loadFromMemory(bytes.data, bytes.size))
        throw std::runtime_error("Failed to load image from memory.");
    sf::Image& stored = images[id];
    stored = image;
    // One texture per id, reloaded in place, so sprites that already use it stay valid.
    sf::Texture& texture = textures[id];
    texture.loadFromImage(stored, sf::IntRect());
    texture.setSmooth(true);
    return texture;
}

} // namespace Torv
