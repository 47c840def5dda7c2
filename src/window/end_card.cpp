// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/end_card.h"

#include "assets/resource_ids.h"
#include "assets/texture_store.h"

#include <cmath>

namespace Torv {

EndCard::EndCard(TextureStore& textures, bool lost) : lost(lost) {
    sprite.setTexture(textures.getTexture(lost ? Res::kDeathCard : Res::kVictoryCard));
    // The card turns and grows about the centre of the 320x200 view.
    sprite.setPosition(160.f, 100.f);
    sprite.setOrigin(160.f, 100.f);
}

void EndCard::frame(sf::RenderTarget& target) {
    t += 0.01f;
    const float s = std::sin(t);
    if (lost) {
        sprite.setScale(2.f * s, 2.f * s);
    } else {
        sprite.setScale(s, s);
        sprite.setRotation(360.f * s);
    }
    target.draw(sprite);
}

} // namespace Torv
