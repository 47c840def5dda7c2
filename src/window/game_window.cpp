// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/game_window.h"

#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "platform/library_messages.h"
#include "platform/shutdown_signals.h"
#include "window/input_controller.h"
#include "window/lighting_shader.h"
#include "window/preferences.h"
#include "window/window_antialiasing.h"

#include <SFML/Window/VideoMode.hpp>

#include <algorithm>

namespace Torv {

namespace {

// Opens and keeps the game's window. The constructor picks mode and style from the use, then
// applies icon and settings; setFullscreen makes the window anew and must apply both again. Events
// come through pollGameEvent, which offers each to takeOwnKey, and that asks FullscreenKeys about
// toggles and passes changed choices to the keeper. The flag fullscreen_ decides whether the live
// size or the remembered windowedSize_ counts as the windowed one.
constexpr unsigned kViewWidth = 320;
constexpr unsigned kViewHeight = 200;
constexpr sf::Uint32 kWindowStyle = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;
const char* const kTitle = "Ostravel";

sf::Vector2i startPosition(sf::Vector2u size) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return centredPosition({desktop.width, desktop.height}, size);
}

} // namespace

sf::Vector2i centredPosition(sf::Vector2u desktop, sf::Vector2u size) {
    // Both sides become int before the subtraction, as an unsigned one would wrap when the window
    // is larger. A 640x400 window on a 1920x1080 desktop lands at (640, 340); one 2000 wide gives
    // -40, raised to 0.
    const auto centred = [](unsigned room, unsigned taken) {
        return std::max(0, (static_cast<int>(room) - static_cast<int>(taken)) / 2);
    };
    return {centred(desktop.x, size.x), centred(desktop.y, size.y)};
}

sf::ContextSettings gameContextSettings() {
    // Asking which renderer draws costs a context of its own: once a run is enough.
    static const unsigned antialiasing = windowAntialiasing();
    return sf::ContextSettings(0, 0, antialiasing, 1, 1);
}

bool FullscreenKeys::take(const sf::Event& event, bool& toggle) {
    toggle = false;
    const bool pressed = event.type == sf::Event::KeyPressed;
    if (!pressed && event.type != sf::Event::KeyReleased) {
        return false;
    }
    const sf::Keyboard::Key key = event.key.code;
    // Press and release are both taken, but only the press sets `toggle`, so one stroke switches
    // once.
    if (key == sf::Keyboard::F11) {
        toggle = pressed;
        return true;
    }
    if (key == sf::Keyboard::Enter) {
        if (pressed && event.key.alt) {
            toggle = true;
            enterInChord_ = true;
            altInChord_ = true;
            return true;
        }
        // The release is claimed only if its press was, even when Alt came up first; a plain Enter
        // passes through whole.
        if (!pressed && enterInChord_) {
            enterInChord_ = false;
            return true;
        }
        return false;
    }
    // The press of Alt came before Enter and has already passed through, so only its release can
    // be held back here.
    if ((key == sf::Keyboard::LAlt || key == sf::Keyboard::RAlt) && !pressed && altInChord_) {
        altInChord_ = false;
        return true;
    }
    return false;
}

namespace {

// A player's windowed start also opens at 320x200; the constructor then resizes it to the wanted
// size.
sf::VideoMode startMode(WindowUse use, bool fullscreen) {
    return use == WindowUse::Play && fullscreen ? sf::VideoMode::getDesktopMode()
                                                : sf::VideoMode(kViewWidth, kViewHeight, 32);
}

sf::Uint32 startStyle(WindowUse use, bool fullscreen) {
    return use == WindowUse::Play && fullscreen ? static_cast<sf::Uint32>(sf::Style::Fullscreen) : kWindowStyle;
}

} // namespace

GameWindow::GameWindow(const ResourceTable& resources, WindowUse use, bool fullscreen,
                       const sf::ContextSettings& settings, sf::Vector2u windowed)
    : HookedRenderWindow(startMode(use, fullscreen), kTitle, startStyle(use, fullscreen), settings), use(use),
      settings_(settings), fullscreen_(use == WindowUse::Play && fullscreen), windowedSize_(windowed),
      windowedPosition_(startPosition(windowed)) {
    const ResourceBytes bytes = peekResource(resources, Res::kAppIcon);
    // An icon that fails to decode becomes an empty image, which applyIcon skips by its zero
    // width.
    if (bytes.data && !icon_.loadFromMemory(bytes.data, bytes.size)) {
        icon_ = sf::Image();
    }
    if (use == WindowUse::Play && !fullscreen_) {
        setSize(windowedSize_);
        setPosition(windowedPosition_);
    }
    applyIcon();
    applySettings();
}

void GameWindow::setFullscreen(bool on) {
    // A tool's window never switches, and asking for the present state does not remake the window.
    if (on == fullscreen_ || use != WindowUse::Play) {
        return;
    }
    if (on) {
        // Size and place must be read before create() replaces the window, or the way back would
        // restore the full-screen ones.
        windowedSize_ = getSize();
        windowedPosition_ = getPosition();
        create(sf::VideoMode::getDesktopMode(), kTitle, sf::Style::Fullscreen, settings_);
    } else {
        create(sf::VideoMode(windowedSize_.x, windowedSize_.y, 32), kTitle, kWindowStyle, settings_);
        setPosition(windowedPosition_);
        requestFocus();
    }
    // Set before the next events are polled, so takeOwnKey does not record a full-screen resize as
    // the windowed size.
    fullscreen_ = on;
    applyIcon();
    applySettings();
    // The light learns the new size as from any resize.
    onResize();
}

sf::Vector2u GameWindow::windowedSize() const {
    return fullscreen_ || !isOpen() ? windowedSize_ : getSize();
}

bool GameWindow::takeOwnKey(const sf::Event& event) {
    if (use != WindowUse::Play) {
        return false;
    }
    // The event is noted but not dropped, so the caller's loop still sees the resize.
    if (event.type == sf::Event::Resized && !fullscreen_) {
        // Kept as it comes: a closed window has no size to ask for at the end.
        windowedSize_ = {event.size.width, event.size.height};
        return false;
    }
    const bool isKey = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
    // Only the press is let through to the card; the key's release is still dropped below.
    if (keyAwaited && event.type == sf::Event::KeyPressed &&
        (event.key.code == kMuteKey || event.key.code == sf::Keyboard::F11)) {
        return false;
    }
    if (isKey && event.key.code == kMuteKey) {
        // Without a keeper nothing is muted, yet the key is still dropped.
        if (event.type == sf::Event::KeyPressed && keeper) {
            Preferences changed = keeper->preferences();
            changed.muted = !changed.muted;
            keeper->change(changed);
        }
        return true;
    }
    bool toggle = false;
    if (!keys_.take(event, toggle)) {
        return false;
    }
    if (toggle) {
        setFullscreen(!fullscreen_);
        if (keeper) {
            Preferences changed = keeper->preferences();
            changed.fullscreen = fullscreen_;
            keeper->change(changed);
        }
    }
    return true;
}

// Returns false only once the queue is empty: a dropped event leads to the next poll, not to an
// early end. For a window that is no GameWindow the cast gives null and every event passes.
bool pollGameEvent(sf::Window& window, sf::Event& event) {
    auto* game = dynamic_cast<GameWindow*>(&window);
    while (window.pollEvent(event)) {
        if (!game || !game->takeOwnKey(event)) {
            return true;
        }
    }
    return false;
}

void GameWindow::light(LightingShader& lighting, TextStore& texts) {
    const std::string vertexSource = texts.loadText(Res::kVertexShader);
    const std::string fragmentSource = texts.loadText(Res::kFragmentShader);
    lighting.load(vertexSource, fragmentSource);
    if (use == WindowUse::Tool || fullscreen_) {
        // A window made at its final size is never resized, so no resize tells the
        // light its size.
        lighting.setUniform("resolution", sf::Vector2f(getSize()));
    }
    setShader(&lighting);
}

void GameWindow::applyIcon() {
    if (icon_.getSize().x > 0) {
        setIcon(icon_.getSize().x, icon_.getSize().y, icon_.getPixelsPtr());
    }
}

void GameWindow::applySettings() {
    // A window made at another size starts with a view of its own size: the scene
    // stays 320x200, stretched to the window.
    setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(kViewWidth), static_cast<float>(kViewHeight))));
    if (use == WindowUse::Play) {
        // The game's beat is its own (FramePacer), which counts the steps due whether
        // the display waits for its refresh or not.
        setVerticalSyncEnabled(verticalSync_);
        // Zero means no limit, so SFML adds no wait of its own to the pacer's.
        setFramerateLimit(0);
        setKeyRepeatEnabled(false);
    }
}

// The wish is stored even when refused, so applySettings asks again for the next window. A refusal
// shows as a count that grew during the call: 2 before and 3 after returns false.
bool GameWindow::setVerticalSync(bool on) {
    verticalSync_ = on;
    const int refusals = verticalSyncRefusals();
    setVerticalSyncEnabled(on);
    return !on || (!verticalSyncUnsupported() && verticalSyncRefusals() == refusals);
}

void closeIfSignalled(sf::Window& window) {
    if (shutdownRequested() && window.isOpen()) {
        window.close();
    }
}

} // namespace Torv
