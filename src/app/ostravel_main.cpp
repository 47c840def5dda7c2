// The whole run of the game: start the music, open the window with its light, show
// the title card, then play games back to back until the window is closed.
#include "app/ostravel_main.h"

#include "platform/desktop_checks.h"
#include "app/game_loop.h"
#include "app/hooked_render_window.h"
#include "app/window_antialiasing.h"
#include "app/input_controller.h"
#include "app/lighting_shader.h"
#include "platform/shutdown_signals.h"
#include "app/title_card.h"
#include "assets/music_store.h"
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "platform/temp_file.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

constexpr unsigned kViewWidth = 320;
constexpr unsigned kViewHeight = 200;
constexpr unsigned kWindowWidth = 640;
constexpr unsigned kWindowHeight = 400;

// The window shows the game's own icon in the task bar when the icon is embedded.
void setWindowIcon(sf::Window& window, const Torv::ResourceTable& resources) {
    const Torv::ResourceBytes bytes = Torv::peekResource(resources, Torv::Res::kAppIcon);
    sf::Image icon;
    if (bytes.data && icon.loadFromMemory(bytes.data, bytes.size))
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
}

void placeWindow(sf::Window& window) {
    // Half the desktop less the whole window, as the game always did; clamped so a
    // small desktop never starts the window off-screen.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const int x = static_cast<int>(desktop.width / 2) - static_cast<int>(kWindowWidth);
    const int y = static_cast<int>(desktop.height / 2) - static_cast<int>(kWindowHeight);
    window.setPosition(sf::Vector2i(std::max(0, x), std::max(0, y)));
}

// The X server went away under the game (the desktop session ended, or the server was
// killed). Xlib ends the process once this returns, past every destructor, so the
// music file is removed here; the audio library's exit handlers are skipped too, as
// they would wait on a device that the dying process no longer drives.
int onDisplayLost(Display*) {
    Torv::removeAllTemporaryFiles();
    static const char kMessage[] = "ostravel: lost the connection to the X display\n";
    [[maybe_unused]] const ssize_t written = ::write(2, kMessage, sizeof kMessage - 1);
    ::_exit(1);
}

int run(const Torv::ResourceTable& resources, const Torv::ErrorBox& box) {
    Torv::MusicStore musicStore(resources, box);
    sf::Music& music = musicStore.openMusic();
    music.play();

    Torv::HookedRenderWindow window(sf::VideoMode(kViewWidth, kViewHeight, 32), "Ostravel",
                                    sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close,
                                    sf::ContextSettings(0, 0, Torv::windowAntialiasing(), 1, 1));
    window.setSize(sf::Vector2u(kWindowWidth, kWindowHeight));
    placeWindow(window);
    setWindowIcon(window, resources);
    window.setVerticalSyncEnabled(true);
    window.setFramerateLimit(60);

    if (!sf::Shader::isAvailable())
        return -1;

    Torv::TextStore textStore(resources);
    Torv::LightingShader shader;
    std::string vertexSource = textStore.loadText(Torv::Res::kVertexShader);
    std::string fragmentSource = textStore.loadText(Torv::Res::kFragmentShader);
    shader.load(vertexSource, fragmentSource);
    window.setShader(&shader);

    // The pad is chosen once: the first one connected now, or none.
    Torv::InputController input(window, Torv::findFirstPad());
    Torv::TextureStore textureStore(resources, box);
    Torv::SoundStore soundStore(resources, box);

    if (Torv::showTitleCard(window, textureStore)) {
        // The loop of games.
        Torv::WindowDriver driver(window, input);
        Torv::playGames(window, Torv::GameServices{textureStore, soundStore, textStore, &shader}, driver);
    }

    music.stop();
    return 0;
}

} // namespace

int Torv::ostravelMain(const ResourceTable& resources, const ErrorBox& box) {
    const std::string problem = displayProblem();
    if (!problem.empty()) {
        std::cerr << "ostravel: " << problem << '\n';
        return 1;
    }
    chooseAudioOutput();
    installShutdownSignals();
    XSetIOErrorHandler(onDisplayLost);
    try {
        return run(resources, box);
    } catch (const std::exception& error) {
        // Everything of the run has been released on the way here, the music file too.
        std::cerr << "ostravel: " << error.what() << '\n';
        return 1;
    }
}
