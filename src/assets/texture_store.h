// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes embedded images into textures, one texture per id, kept for the whole run.
// Every request reloads the image into the same texture and switches smoothing on.
#include "assets/resource_table.h"
#include "platform/error_box.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>

namespace Torv {

class TextureStore {
public:
    explicit TextureStore(const ResourceTable& table = embeddedResources(), ErrorBox box = showErrorBox);

    sf::Texture& getTexture(ResourceId id);

    const ResourceTable& table;
    ErrorBox box;
    std::map<int, sf::Image> images;
    std::map<int, sf::Texture> textures;
};

} // namespace Torv
