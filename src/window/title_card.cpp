// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/title_card.h"
#include "window/game_window.h"

#include "assets/resource_ids.h"
#include "assets/texture_store.h"
#include "window/frame_pacer.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Event.hpp>

namespace Torv {

bool showTitleCard(sf::RenderWindow& window, SceneTarget& scene, TextureStore& textures, FramePacer* pacer) {
    sf::Sprite card(textures.getTexture(Res::kTitleCard));
    card.setPosition(0.f, 0.f);
    bool released = false;
    while (window.isOpen() && !released) {
        sf::Event event;
        while (pollGameEvent(window, event)) {
            if (event.type == sf::Event::Closed)
                window.close();
            else if (event.type == sf::Event::KeyReleased || event.type == sf::Event::JoystickButtonReleased)
                released = true;
        }
        closeIfSignalled(window);
        // The frame in which the release arrives is still drawn.
        sf::RenderTarget& target = scene.target();
        target.clear(sf::Color(0, 0, 0, 255));
        target.draw(card, sf::RenderStates::Default);
        scene.display();
        if (pacer) {
            pacer->stepsForNextPicture();
        }
    }
    return released;
}

} // namespace Torv
