// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pause_card.h"

#include "platform/exposure_watch.h"
#include "window/card_events.h"
#include "window/card_pen.h"
#include "window/game_window.h"
#include "window/key_names.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Sleep.hpp>

namespace Torv {

namespace {

constexpr float kViewWidth = 320.f;
constexpr float kViewHeight = 200.f;
// How dark the picture under the card is: black laid over it at this alpha.
constexpr sf::Uint8 kDimming = 150;
constexpr unsigned kTitleSize = 16;
constexpr unsigned kLineSize = 8;
constexpr float kTitleTop = 58.f;
constexpr float kChoicesTop = 86.f;
constexpr float kChoiceStep = 12.f;
constexpr float kHelpTop = 128.f;
constexpr float kHelpStep = 10.f;
// A card that shows the same picture looks at the events this often: soon enough
// for a key to answer at once, seldom enough to leave the machine idle.
const sf::Time kIdleWait = sf::milliseconds(40);
const sf::Color kChosen(255, 220, 90);
const sf::Color kPlain(230, 230, 230);
const sf::Color kHelp(180, 180, 190);

} // namespace

// Clear of the HUD's bar and counters along the top.
const sf::FloatRect PauseCard::kPanel(40.f, 48.f, 240.f, 116.f);

PauseCard::PauseCard(PreferencesKeeper& keeper, const sf::Font& font, SoundStore* sounds)
    : keeper(keeper), font_(font), sounds_(sounds) {}

std::vector<std::string> PauseCard::choiceNames() {
    return {"play on", "options", "quit"};
}

std::vector<std::string> PauseCard::helpLines() const {
    const std::string pauseKey = keyName(keeper.preferences().keys[static_cast<std::size_t>(BoundAction::Pause)]);
    return {pauseKey + ": play on   Up/Down: choose   Enter: take it", "Escape: quit   M: mute   F11: full screen",
            "pad: Start plays on, A takes, B plays on"};
}

void PauseCard::keepPicture(SceneTarget& scene) {
    scene.keep(picture_);
}

bool PauseCard::run(sf::RenderWindow& window, SceneTarget& scene, const std::function<void()>& shown) {
    chosen = Choice::PlayOn;
    options.reset();
    pictures = 0;
    keeper.lowerMusic(true);
    bool paused = true;
    bool stale = true;
    bool told = false;
    std::optional<ExposureWatch> exposure;
    while (paused && window.isOpen()) {
        const Preferences before = keeper.preferences();
        sf::Event event;
        while (paused && pollGameEvent(window, event)) {
            stale = stale || changesCardPicture(event);
            paused = handle(window, event);
        }
        // M and F11 act in the window without reaching the card, and change its rows.
        stale = stale || keeper.preferences() != before;
        closeIfSignalled(window);
        // The first picture has reached the display once the window's requests were
        // sent, as polling the events does.
        if (pictures > 0 && !told && shown) {
            shown();
            told = true;
        }
        if (!paused || !window.isOpen()) {
            break;
        }
        // Full screen and back make a new window: it is watched anew, and drawn.
        const auto windowHandle = static_cast<unsigned long>(window.getSystemHandle());
        if (!exposure || exposure->handle() != windowHandle) {
            exposure.emplace(windowHandle);
            stale = true;
        }
        if (exposure->exposed() || stale) {
            draw(scene.target());
            scene.display();
            ++pictures;
            stale = false;
        }
        sf::sleep(kIdleWait);
    }
    tellWindowOfWait(window);
    keeper.lowerMusic(false);
    return window.isOpen();
}

bool PauseCard::handle(sf::RenderWindow& window, const sf::Event& event) {
    if (event.type == sf::Event::Closed) {
        window.close();
        return true;
    }
    const KeyBindings& keys = keeper.preferences().keys;
    const bool waiting = options && options->waitingForKey();
    // A key awaited for an action is that key, whatever else it does.
    if (!waiting && requestsPause(event, keys)) {
        return false;
    }
    std::optional<sf::Keyboard::Key> key;
    if (event.type == sf::Event::KeyPressed) {
        key = event.key.code;
    } else if (const std::optional<sf::Keyboard::Key> padKey = pad_.key(event)) {
        // While a key is awaited the pad only takes it back.
        if (!waiting) {
            key = padKey;
        } else if (*padKey == sf::Keyboard::Backspace) {
            key = sf::Keyboard::Escape;
        }
    }
    const bool playing = !key || handleKey(window, *key);
    tellWindowOfWait(window);
    return playing;
}

bool PauseCard::handleKey(sf::RenderWindow& window, sf::Keyboard::Key key) {
    if (options) {
        if (!options->press(key)) {
            options.reset();
        }
        return true;
    }
    const int choices = static_cast<int>(choiceNames().size());
    int index = static_cast<int>(chosen);
    switch (key) {
    case sf::Keyboard::Escape:
        // As in play.
        window.close();
        break;
    case sf::Keyboard::Backspace:
        // Back, to the game.
        return false;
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

void PauseCard::tellWindowOfWait(sf::RenderWindow& window) const {
    if (auto* game = dynamic_cast<GameWindow*>(&window)) {
        game->keyAwaited = options && options->waitingForKey();
    }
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
    const CardPen pen(target, font_);
    pen.panel(kPanel);
    pen.centred("paused", kTitleSize, kTitleTop, kPlain);
    const std::vector<std::string> names = choiceNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool isChosen = static_cast<int>(i) == static_cast<int>(chosen);
        const std::string line = isChosen ? "> " + names[i] + " <" : names[i];
        pen.centred(line, kLineSize, kChoicesTop + kChoiceStep * static_cast<float>(i), isChosen ? kChosen : kPlain);
    }
    const std::vector<std::string> help = helpLines();
    for (std::size_t i = 0; i < help.size(); ++i) {
        pen.centred(help[i], kLineSize, kHelpTop + kHelpStep * static_cast<float>(i), kHelp);
    }
}

} // namespace Torv
