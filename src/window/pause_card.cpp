// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pause_card.h"

#include "window/game_window.h"
#include "window/key_names.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/View.hpp>

namespace Torv {

namespace {

constexpr float kViewWidth = 320.f;
constexpr float kViewHeight = 200.f;
// How dark the picture under the card is: black laid over it at this alpha.
constexpr sf::Uint8 kDimming = 150;
constexpr unsigned kTitleSize = 16;
constexpr unsigned kLineSize = 8;
constexpr float kTitleTop = 60.f;
constexpr float kChoicesTop = 92.f;
constexpr float kChoiceStep = 12.f;
constexpr float kHelpTop = 184.f;
const sf::Color kChosen(255, 220, 90);
const sf::Color kPlain(230, 230, 230);
const sf::Color kHelp(170, 170, 170);

sf::Text centred(const sf::Font& font, const std::string& string, unsigned size, float top, sf::Color colour) {
    sf::Text text(string, font, size);
    text.setFillColor(colour);
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setPosition(static_cast<float>(static_cast<int>((kViewWidth - bounds.left - bounds.width) / 2.f)), top);
    return text;
}

} // namespace

PauseCard::PauseCard(PreferencesKeeper& keeper, const sf::Font& font, SoundStore* sounds)
    : keeper(keeper), font_(font), sounds_(sounds) {}

std::vector<std::string> PauseCard::choiceNames() {
    return {"play on", "options", "quit"};
}

void PauseCard::keepPicture(SceneTarget& scene) {
    scene.keep(picture_);
}

bool PauseCard::run(sf::RenderWindow& window, SceneTarget& scene, FramePacer& pacer,
                    const std::function<void()>& shown) {
    chosen = Choice::PlayOn;
    options.reset();
    keeper.lowerMusic(true);
    bool paused = true;
    int pictures = 0;
    while (paused && window.isOpen()) {
        sf::Event event;
        while (paused && pollGameEvent(window, event)) {
            paused = handle(window, event);
        }
        closeIfSignalled(window);
        // The first picture has reached the display once the window's requests were
        // sent, as polling the events does.
        if (pictures == 1 && shown) {
            shown();
        }
        if (!paused || !window.isOpen()) {
            break;
        }
        draw(scene.target());
        scene.display();
        ++pictures;
        pacer.stepsForNextPicture();
    }
    keeper.lowerMusic(false);
    return window.isOpen();
}

bool PauseCard::handle(sf::RenderWindow& window, const sf::Event& event) {
    if (requestsClose(event)) {
        window.close();
        return true;
    }
    if (event.type != sf::Event::KeyPressed) {
        return true;
    }
    const KeyBindings& keys = keeper.preferences().keys;
    if (options) {
        // A key awaited for an action is that key, whatever else it does.
        if (!options->waitingForKey() && requestsPause(event, keys)) {
            return false;
        }
        if (!options->press(event.key.code)) {
            options.reset();
        }
        return true;
    }
    if (requestsPause(event, keys)) {
        return false;
    }
    const int choices = static_cast<int>(choiceNames().size());
    int index = static_cast<int>(chosen);
    switch (event.key.code) {
    case sf::Keyboard::Up:
        chosen = static_cast<Choice>((index + choices - 1) % choices);
        break;
    case sf::Keyboard::Down:
        chosen = static_cast<Choice>((index + 1) % choices);
        break;
    case sf::Keyboard::Enter:
    case sf::Keyboard::Space:
        if (chosen == Choice::PlayOn) {
            return false;
        }
        if (chosen == Choice::Options) {
            options.emplace(keeper, sounds_);
        } else {
            window.close();
        }
        break;
    default:
        break;
    }
    return true;
}

void PauseCard::draw(sf::RenderTarget& target) const {
    const sf::View gameView = target.getView();
    if (picture_.getSize().x > 0) {
        // The kept picture is the scene's pixels as drawn: one for one, or stretched to
        // a window resized since.
        const sf::Vector2f size(picture_.getSize());
        target.setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
        target.draw(sf::Sprite(picture_));
        target.setView(gameView);
    } else {
        target.clear();
    }
    sf::RectangleShape dim({kViewWidth, kViewHeight});
    dim.setFillColor(sf::Color(0, 0, 0, kDimming));
    target.draw(dim);

    if (options) {
        options->draw(target, font_);
        return;
    }
    target.draw(centred(font_, "paused", kTitleSize, kTitleTop, kPlain));
    const std::vector<std::string> names = choiceNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool isChosen = static_cast<int>(i) == static_cast<int>(chosen);
        const std::string line = isChosen ? "> " + names[i] + " <" : names[i];
        target.draw(centred(font_, line, kLineSize, kChoicesTop + kChoiceStep * static_cast<float>(i),
                            isChosen ? kChosen : kPlain));
    }
    const std::string pauseKey = keyName(keeper.preferences().keys[static_cast<std::size_t>(BoundAction::Pause)]);
    target.draw(centred(font_, pauseKey + ": play on   Enter: choose   Escape: quit", kLineSize, kHelpTop, kHelp));
}

} // namespace Torv
