// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts and plain texts (the shader sources) straight from the embedded bytes.
// Fonts read their glyphs from the resource in place; nothing is copied.
#include "assets/resource_table.h"

#include <SFML/Graphics/Font.hpp>

#include <map>
#include <string>

namespace Torv {

class TextStore {
public:
    explicit TextStore(const ResourceTable& table = embeddedResources());

    sf::Font& getFont(ResourceId id);
    std::string loadText(ResourceId id);

    const ResourceTable& table;
    std::map<int, sf::Font> fonts;
    std::map<int, std::string> texts;
};

} // namespace Torv
