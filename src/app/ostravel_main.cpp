// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run of the game: start the music, open the window with its light, show
// the title card, then play games back to back until the window is closed.
#include "app/ostravel_main.h"

#include "app/game_loop.h"
#include "app/game_window.h"
#include "app/input_controller.h"
#include "app/lighting_shader.h"
#include "app/recording_driver.h"
#include "app/title_card.h"
#include "assets/music_store.h"
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "platform/desktop_checks.h"
#include "platform/shutdown_signals.h"
#include "platform/temp_file.h"
#include "recording/recording.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>

namespace {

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

int run(const Torv::ResourceTable& resources, const Torv::ErrorBox& box, const Torv::RunOptions& options,
        Torv::RecordingWriter* recorder) {
    Torv::MusicStore musicStore(resources, box);
    sf::Music& music = musicStore.openMusic();
    music.play();

    Torv::GameWindow window(resources, Torv::WindowUse::Play, options.fullscreen);

    if (!sf::Shader::isAvailable())
        return -1;

    Torv::TextStore textStore(resources);
    Torv::LightingShader shader;
    window.light(shader, textStore);

    // The first pad connected now, or none; the controller takes up a pad plugged in
    // later, or another one when its pad is unplugged.
    Torv::InputController input(window, Torv::findFirstPad());
    Torv::TextureStore textureStore(resources, box);
    Torv::SoundStore soundStore(resources, box);

    if (Torv::showTitleCard(window, textureStore)) {
        // The loop of games.
        Torv::WindowDriver player(window, input);
        Torv::RecordingDriver driver(player, recorder, options.printState ? &std::cout : nullptr);
        Torv::playGames(window, Torv::GameServices{textureStore, soundStore, textStore, &shader}, driver);
        driver.printLastState();
    }

    music.stop();
    return 0;
}

} // namespace

int Torv::ostravelMain(const ResourceTable& resources, const ErrorBox& box, const RunOptions& options) {
    const std::string problem = displayProblem();
    if (!problem.empty()) {
        std::cerr << "ostravel: " << problem << '\n';
        return 1;
    }
    // The recording is created before the window opens, so a name that is taken
    // stops the game at once, and the file that holds it is left as it was.
    std::unique_ptr<RecordingWriter> recorder;
    if (!options.recordPath.empty()) {
        // A file size limit then fails a write as a full disk does, which the
        // recording survives, instead of ending the game.
        std::signal(SIGXFSZ, SIG_IGN);
        try {
            recorder = std::make_unique<RecordingWriter>(options.recordPath);
        } catch (const std::exception& error) {
            std::cerr << "ostravel: " << error.what() << '\n';
            return kUsageStatus;
        }
    }
    chooseAudioOutput();
    installShutdownSignals();
    XSetIOErrorHandler(onDisplayLost);
    try {
        return run(resources, box, options, recorder.get());
    } catch (const std::exception& error) {
        // Everything of the run has been released on the way here, the music file too.
        std::cerr << "ostravel: " << error.what() << '\n';
        return 1;
    }
}
