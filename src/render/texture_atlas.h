// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Packs the game's small textures into a few large pages, so that sprites of many
// images can share one draw call. Textures with smoothing off and on go to different
// pages, so each is sampled as before; every image is framed by copies of its edge
// pixels, so smooth sampling at an edge reads what the lone texture's clamped edge gave.
#include "render/smooth_cover.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Torv {

class TextureAtlas {
public:
    struct Place {
        const sf::Texture* page = nullptr;
        sf::Vector2f offset; // of the image's top-left pixel in the page
        sf::Vector2u size;   // of the image
        // For images up to 64 texels wide, one word per row with a bit per texel (bit 0
        // the left column): texels that are fully opaque, and texels that are not fully
        // transparent. Empty for wider images. What hides what is decided from these.
        std::vector<std::uint64_t> opaqueRows;
        std::vector<std::uint64_t> visibleRows;
        // The smallest rectangle round the texels that are not fully transparent
        // (empty when none is, or the image is wider than 64).
        sf::IntRect visibleBox;
        // For images on the smooth page: the scene pixels it certainly paints opaque
        // wherever it stands (none for wider images).
        SmoothCover smoothCover;
    };

    TextureAtlas() = default;
    // Copies the textures' current pixels (and smoothing). Repeated or sRGB textures
    // and any too large for a page stay out and are drawn from their own textures.
    explicit TextureAtlas(const std::vector<const sf::Texture*>& textures);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Where a texture's image lies, or null when it is not in the atlas.
    const Place* find(const sf::Texture* texture) const;

    std::vector<std::unique_ptr<sf::Texture>> pages;

private:
    std::unordered_map<const sf::Texture*, Place> places_;
};

} // namespace Torv
