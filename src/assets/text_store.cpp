// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/text_store.h"

#include "assets/resource_access.h"

namespace Torv {

TextStore::TextStore(const ResourceTable& table) : table(table) {}

sf::Font& TextStore::getFont(ResourceId id) {
    const ResourceBytes bytes = peekResource(table, id);
    sf::Font& font = fonts[id];
    // A missing or broken font leaves the texts invisible; SFML reports it on its own stream.
    font.loadFromMemory(bytes.data, bytes.size);
    return font;
}

std::string TextStore::loadText(ResourceId id) {
    const ResourceBytes bytes = peekResource(table, id);
    // Shader sources carry no terminator: the size bounds the text.
    std::string& text = texts[id];
    text.assign(reinterpret_cast<const char*>(bytes.data), bytes.data ? bytes.size : 0);
    return text;
}

} // namespace Torv
