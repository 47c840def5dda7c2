// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/title_card.h"
#include "window/game_window.h"

#include "assets/resource_ids.h"
#include "assets/texture_store.h"
#include "window/card_pen.h"
#include "window/frame_pacer.h"
#include "window/key_names.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Event.hpp>

#include <optional>
#include <set>
#include <utility>

namespace Torv {

namespace {

// Under the picture's "CONTROLS" heading.
constexpr unsigned kLineSize = 8;
// Positions are in the 320x200 scene. The six control lines start at 125, 134, 143, 152, 161 and
// 170, so the last one, 8 high, ends near 178. A seventh would start at 179 and run into the
// prompt at 184.
constexpr float kControlsTop = 125.f;
constexpr float kControlStep = 9.f;
constexpr float kLabelLeft = 46.f;
constexpr float kKeysLeft = 96.f;
constexpr float kBeginTop = 184.f;
const sf::Color kLabel(150, 150, 165);
const sf::Color kWords(215, 215, 225);
const sf::Color kKey(255, 206, 84);

// The action's value is the index into the bindings, so the order of BoundAction and the order of
// the keys must stay in step.
std::string keyOf(const KeyBindings& keys, BoundAction action) {
    return keyName(keys[static_cast<std::size_t>(action)]);
}

} // namespace

std::vector<TitleControl> titleControls(const KeyBindings& keys) {
    using A = BoundAction;
    // Up, left, down, right, joined with spaces into one bright piece, such as "Z Q S D".
    const std::string walk = keyOf(keys, A::WalkUp) + " " + keyOf(keys, A::WalkLeft) + " " + keyOf(keys, A::WalkDown) +
                             " " + keyOf(keys, A::WalkRight);
    return {
        {"Walk", {{walk, true}, {", ", false}, {"arrows", true}, {" or the pad's ", false}, {"stick", true}}},
        {"Spells",
         {{keyOf(keys, A::Fire), true},
          {" fire  ", false},
          {keyOf(keys, A::Water), true},
          {" water  ", false},
          {keyOf(keys, A::Stone), true},
          {" stone  (pad ", false},
          {"A X Y", true},
          {")", false}}},
        {"Give up", {{keyOf(keys, A::GiveUp), true}, {"  (pad ", false}, {"B", true}, {")", false}}},
        {"Pause", {{keyOf(keys, A::Pause), true}, {"  (pad ", false}, {"Start", true}, {"): the options too", false}}},
        {"Mute", {{"M", true}, {"     Full screen  ", false}, {"F11", true}, {"     Quit  ", false}, {"Escape", true}}},
        {"Runs", {{"R", true}, {"  your runs, to watch again", false}}},
    };
}

std::string plainKeys(const TitleControl& control) {
    // The pieces carry their own spaces and punctuation, so they are joined with nothing between
    // them.
    std::string text;
    for (const TitleControl::Piece& piece : control.keys) {
        text += piece.text;
    }
    return text;
}

void drawTitleCard(sf::RenderTarget& target, const sf::Texture& picture, const sf::Font& font,
                   const KeyBindings& keys) {
    target.clear(sf::Color(0, 0, 0, 255));
    target.draw(sf::Sprite(picture), sf::RenderStates::Default);
    const CardPen pen(target, font);
    float top = kControlsTop;
    for (const TitleControl& control : titleControls(keys)) {
        pen.text(control.label, kLineSize, {kLabelLeft, top}, kLabel);
        float left = kKeysLeft;
        for (const TitleControl::Piece& piece : control.keys) {
            // The pen returns where the next piece begins, so pieces of different colours follow
            // one another whatever the length of the key names. Each line starts again from
            // kKeysLeft.
            left = pen.text(piece.text, kLineSize, {left, top}, piece.key ? kKey : kWords);
        }
        top += kControlStep;
    }
    pen.centred("Press any key to begin", kLineSize, kBeginTop, kKey);
}

TitleChoice showTitleCard(sf::RenderWindow& window, SceneTarget& scene, TextureStore& textures, const sf::Font& font,
                          const KeyBindings& keys, FramePacer* pacer) {
    const sf::Texture& picture = textures.getTexture(Res::kTitleCard);
    std::optional<TitleChoice> chosen;
    // Only a key or button pressed on this card counts when released: the release of
    // the Escape that came back here from the runs is not a choice.
    std::set<int> keysDown;
    // A pad button is known by its pad and its number together: button 0 pressed on one pad is not
    // matched by the release of button 0 on another.
    std::set<std::pair<unsigned, unsigned>> buttonsDown;
    while (window.isOpen() && !chosen) {
        sf::Event event;
        // The whole queue is read before the card is drawn. A choice does not stop the reading, so
        // when two keys are released in one pass the later one decides: R and then Space gives
        // Play.
        while (pollGameEvent(window, event)) {
            // This test comes before the general key press, so Escape never enters keysDown and
            // its release cannot count as a choice.
            if (event.type == sf::Event::Closed ||
                (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
                // Escape quits here, as the card says: no game starts.
                window.close();
            } else if (event.type == sf::Event::KeyPressed) {
                // A held key may report its press repeatedly; in a set the repeats change nothing.
                keysDown.insert(event.key.code);
            } else if (event.type == sf::Event::JoystickButtonPressed) {
                buttonsDown.insert({event.joystickButton.joystickId, event.joystickButton.button});
            } else if (event.type == sf::Event::KeyReleased && keysDown.count(event.key.code) > 0) {
                chosen = event.key.code == kRunsKey ? TitleChoice::Runs : TitleChoice::Play;
            } else if (event.type == sf::Event::JoystickButtonReleased &&
                       buttonsDown.count({event.joystickButton.joystickId, event.joystickButton.button}) > 0) {
                // Every pad button starts the game; the runs open from the keyboard only.
                chosen = TitleChoice::Play;
            }
        }
        // Checked after the events and before the drawing, so that one test below covers Escape,
        // the close button and a signal. Closing wins over a key released in the same pass, and
        // nothing is drawn on a closed window.
        closeIfSignalled(window);
        if (!window.isOpen()) {
            return TitleChoice::Quit;
        }
        // The frame in which the release arrives is still drawn.
        drawTitleCard(scene.target(), picture, font, keys);
        scene.display();
        if (pacer) {
            // The result is ignored because the card has no game steps to run; the call serves
            // only to time the pictures.
            pacer->stepsForNextPicture();
        }
    }
    return *chosen;
}

} // namespace Torv
