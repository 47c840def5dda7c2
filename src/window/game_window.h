// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's window, set up in one place for the game and for the tools that draw as
// it does: title, size, place, icon, class, context settings, the 320x200 view and
// the lighting hook. The entry function and the replay tool open it the same way.
// A player's window also goes full screen and back on F11 or Alt+Enter, mutes on M,
// and remembers the size it had last as a window.
#include "assets/resource_table.h"
#include "window/hooked_render_window.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/Event.hpp>

namespace Torv {

class LightingShader;
class PreferencesKeeper;
class TextStore;

// A player's window is shown at 640x400 (or the size the player left it at) in the
// middle of the desktop; a tool's window stays at the 320x200 of the scene (so a
// screenshot is the frame itself). Neither limits its frame rate, and neither waits
// for the display's refresh unless the player turns vertical sync on: a player's
// loops keep their beat with a FramePacer, and a tool runs as fast as it can.
enum class WindowUse { Play, Tool };

// The OpenGL context every game window asks for.
sf::ContextSettings gameContextSettings();

// Where a player's window of `size` opens on a desktop of `desktop`: in its middle, and
// at its top left corner when it is larger than the desktop, never off it.
sf::Vector2i centredPosition(sf::Vector2u desktop, sf::Vector2u size);

// Tells the keys that toggle full screen from the rest: F11, and Enter pressed with
// Alt. Their presses, their releases and the release of the Alt that went with Enter
// belong to the toggle, so they never pass the title card or reach the game. Key
// repeat is off in the game's window, so every press is a real one.
class FullscreenKeys {
public:
    // Whether `event` belongs to a toggle; `toggle` is set on the press that toggles.
    bool take(const sf::Event& event, bool& toggle);

private:
    bool enterInChord_ = false; // Enter went down with Alt and has not come up yet
    bool altInChord_ = false;   // an Alt went down with Enter and has not come up yet
};

class GameWindow : public HookedRenderWindow {
public:
    // `fullscreen` opens a player's window full screen at once; `windowed` is the
    // size of a player's window when it is not full screen; `settings` are the
    // context's (the benchmark asks for other multisampling levels to measure them).
    GameWindow(const ResourceTable& resources, WindowUse use, bool fullscreen = false,
               const sf::ContextSettings& settings = gameContextSettings(), sf::Vector2u windowed = {640, 400});

    // Goes full screen on the desktop's current mode, or back to the window it was,
    // same size and place. SFML makes the window anew for this; the new one gets the
    // same title, class, icon, pacing, 320x200 view and light.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    // The size the window has, or had last, as a window: what the player may keep.
    sf::Vector2u windowedSize() const;

    // Turns vertical sync on or off, now and in the window made for full screen or
    // back. Returns whether the display does as asked (off is always had).
    bool setVerticalSync(bool on);

    // Acts on the window's own keys: the full-screen keys toggle full screen and M
    // mutes. True when `event` was one of them (or its release) and is to be dropped.
    bool takeOwnKey(const sf::Event& event);

    // Builds the lighting shader from its two texts and hooks it to the window, so
    // the window keeps its "resolution" equal to the window's size.
    void light(LightingShader& lighting, TextStore& texts);

    const WindowUse use;
    // Told when F11 or M change what the player chose; none for a tool's window.
    PreferencesKeeper* keeper = nullptr;
    // While the options card waits for an action's new key, F11 and M do not act: they
    // reach the card as any other key, and it says they cannot be an action's.
    bool keyAwaited = false;

private:
    // The window shows the game's own icon in the task bar when the icon is embedded.
    void applyIcon();
    void applySettings();

    sf::ContextSettings settings_;
    sf::Image icon_;
    bool fullscreen_ = false;
    bool verticalSync_ = false;
    sf::Vector2u windowedSize_;
    sf::Vector2i windowedPosition_;
    FullscreenKeys keys_;
};

// The next event for the game's loops: polls `window`, dropping the window's own keys
// (full screen, mute) after acting on them when `window` is a GameWindow.
bool pollGameEvent(sf::Window& window, sf::Event& event);

// Closes the window if a signal asked the game to quit. Every loop that polls events
// calls it.
void closeIfSignalled(sf::Window& window);

} // namespace Torv
