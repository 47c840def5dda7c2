// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run of the game: start the music, open the window with its light, show
// the title card, then play games back to back until the window is closed. Or, for
// --watch, the same window plays a recorded run for the viewer, from its first game.
#include "shell/ostravel_main.h"

#include "assets/music_store.h"
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "clip/viewer_clips.h"
#include "files/temp_file.h"
#include "files/xdg_folders.h"
#include "game/game_version.h"
#include "platform/desktop_checks.h"
#include "platform/library_messages.h"
#include "platform/quoted_text.h"
#include "platform/shutdown_signals.h"
#include "recording/recording.h"
#include "render/scene_target.h"
#include "replay/kept_recordings.h"
#include "replay/recording_driver.h"
#include "replay/records_file.h"
#include "shell/export_command.h"
#include "shell/game_loop.h"
#include "shell/settings.h"
#include "shell/settings_keeper.h"
#include "viewer/runs_card.h"
#include "viewer/watch_driver.h"
#include "window/frame_pacer.h"
#include "window/game_window.h"
#include "window/input_controller.h"
#include "window/lighting_shader.h"
#include "window/pause_card.h"
#include "window/title_card.h"
#include "window/window_antialiasing.h"

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

namespace {

// The status of a machine without shader support, as the game always had it.
constexpr int kNoShaders = -1;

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

// The one place where `--watch` without a file is given the run to watch.
std::string recordingToWatch(const Torv::RunOptions& options) {
    if (!options.watchPath.empty()) {
        return options.watchPath;
    }
    // Without FILE, the newest run the game kept.
    const std::string newest = Torv::newestKeptRecording();
    if (newest.empty()) {
        const std::string folder = Torv::keptRecordingsFolder();
        throw std::runtime_error("there is no kept run to watch" +
                                 (folder.empty() ? "" : " in " + Torv::quotedText(folder, Torv::kPathQuoteLength)) +
                                 "; name one: ostravel --watch FILE");
    }
    return newest;
}

// Closes a recording as the run ends. A write that fails only now is said here, as
// the last word on it; one that failed earlier was said as it happened.
void finishRecording(Torv::RecordingWriter& writer) {
    const bool warned = !writer.problem.empty();
    if (!writer.finish() && !warned) {
        std::cerr << "ostravel: " << writer.problem << '\n';
    }
}

int run(const Torv::ResourceTable& resources, const Torv::ErrorBox& box, const Torv::RunOptions& options,
        Torv::RecordingWriter* recorder, const Torv::Recording* watched, const std::string& watchedPath,
        const std::string& watchedName, const std::string& settingsPath, const Torv::SettingsReading& settings,
        bool firstStart) {
    Torv::SettingsKeeper keeper(settingsPath, settings, options.fullscreen, std::cerr);
    Torv::MusicStore musicStore(resources, box);
    sf::Music& music = musicStore.openMusic();
    keeper.attach(nullptr, &music, nullptr, nullptr);
    if (!musicStore.silent)
        music.play();

    const Torv::Preferences& chosen = keeper.preferences();
    Torv::GameWindow window(resources, Torv::WindowUse::Play, chosen.fullscreen, Torv::gameContextSettings(),
                            chosen.windowSize);

    if (!sf::Shader::isAvailable()) {
        std::cerr << "ostravel: the graphics driver cannot run shaders, and the game needs them to light its world\n";
        return kNoShaders;
    }

    Torv::TextStore textStore(resources);
    Torv::LightingShader shader;
    window.light(shader, textStore);
    // Everything the window shows is drawn through it: on a software rasteriser (or with
    // `picture = fast`) at most 640x400 and scaled to the window, so full screen costs
    // what the window does; the keeper sets it as the player chose.
    Torv::SceneTarget scene(window, Torv::scalesScene());

    // The first pad connected now, or none; the controller takes up a pad plugged in
    // later, or another one when its pad is unplugged.
    Torv::InputController input(window, Torv::findFirstPad());
    Torv::TextureStore textureStore(resources, box);
    Torv::SoundStore soundStore(resources, box);
    keeper.attach(&window, &music, &soundStore, &input);
    Torv::SystemPacingClock clock;
    Torv::FramePacer pacer(clock);
    keeper.attachDrawing(&scene, &pacer, Torv::scalesScene());

    if (watched) {
        const Torv::GameServices services{textureStore, soundStore, textStore, &shader};
        Torv::ViewerClips clips(*watched, watchedPath, services, resources,
                                Torv::ClipSound{chosen.muted, chosen.soundVolume, chosen.musicVolume},
                                Torv::scalesScene(), Torv::videosFolder(), std::cout);
        Torv::WatchDriver viewer(window, scene, services, *watched, watchedName,
                                 options.printState ? &std::cout : nullptr, clock, &clips);
        const int status = viewer.run();
        keeper.keepWindowSize(window.windowedSize());
        music.stop();
        return status;
    }

    const sf::Font& font = textStore.getFont(Torv::Res::kFont);
    Torv::PauseCard pause(keeper, font, &soundStore);
    Torv::TitleChoice choice = Torv::TitleChoice::Runs;
    while (choice == Torv::TitleChoice::Runs) {
        choice = Torv::showTitleCard(window, scene, textureStore, font, keeper.preferences().keys, &pacer);
        if (choice == Torv::TitleChoice::Runs &&
            !Torv::showRunsCard(window, scene, Torv::GameServices{textureStore, soundStore, textStore, &shader}, font,
                                clock)) {
            choice = Torv::TitleChoice::Quit;
        }
    }
    if (choice == Torv::TitleChoice::Play) {
        // A run is kept from its first game on: one that ends at the title card is not.
        // The records are read as the first game begins: another copy of the game may
        // have set some since this one started.
        Torv::RecordsKeeper records(Torv::recordsPath(), std::cerr);
        std::unique_ptr<Torv::RecordingWriter> kept;
        if (!recorder && !options.noRecording) {
            kept = Torv::keepThisRun(std::cerr, records.records().sparedRuns());
            recorder = kept.get();
        }
        // The loop of games.
        Torv::WindowDriver player(window, scene, input, &pacer, &pause, options.printState ? &std::cout : nullptr);
        if (firstStart) {
            player.hintFont = &font;
            // The hint is for the first start alone: the file, written now with what
            // is in force, says the game has been started here.
            keeper.keepFirstStart();
        }
        Torv::RecordingDriver driver(player, recorder, options.printState ? &std::cout : nullptr, &records);
        Torv::playGames(window, Torv::GameServices{textureStore, soundStore, textStore, &shader}, driver);
        driver.printLastState();
        if (kept) {
            finishRecording(*kept);
        }
    }

    keeper.keepWindowSize(window.windowedSize());
    music.stop();
    return 0;
}

} // namespace

int Torv::ostravelMain(const ResourceTable& resources, const ErrorBox& box, const RunOptions& options) {
    // A file size limit then fails a write as a full disk does (the music's copy, a
    // recording), which the game survives, instead of ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    quoteLibraryMessages();
    const std::string problem = displayProblem();
    if (!problem.empty()) {
        std::cerr << "ostravel: " << problem << '\n';
        return 1;
    }
    // A recording to watch is read whole before the window opens: a bad one is refused
    // with its line, and no window comes up.
    Recording watched;
    std::string watchedPath;
    std::string watchedName;
    if (options.watch) {
        try {
            const std::string path = recordingToWatch(options);
            watchedPath = path;
            watchedName = quotedText(path, kPathQuoteLength);
            watched = readRecordingFile(path);
        } catch (const RecordingError& error) {
            std::cerr << "ostravel: " << watchedName << ": " << error.what() << '\n';
            return kUsageStatus;
        } catch (const std::exception& error) {
            std::cerr << "ostravel: " << error.what() << '\n';
            return kUsageStatus;
        }
        if (playedGames(watched) == 0) {
            std::cerr << "ostravel: " << watchedName << " holds no game to watch\n";
            return kUsageStatus;
        }
    }
    // The recording is created before the window opens, so a name that is taken
    // stops the game at once, and the file that holds it is left as it was.
    std::unique_ptr<RecordingWriter> recorder;
    if (!options.recordPath.empty()) {
        try {
            recorder = std::make_unique<RecordingWriter>(options.recordPath, versionText());
        } catch (const std::exception& error) {
            std::cerr << "ostravel: " << error.what() << '\n';
            return kUsageStatus;
        }
    }
    // The settings are read before the window opens, which takes their size and
    // full screen; each line they cannot take is said here, once.
    const std::string settingsPath = Torv::settingsPath();
    // No settings file yet: the game has never been started here (the first game of a
    // first start writes it).
    struct stat found;
    const bool firstStart = !settingsPath.empty() && ::lstat(settingsPath.c_str(), &found) != 0 && errno == ENOENT;
    SettingsReading settings;
    if (!settingsPath.empty()) {
        settings = readSettingsFile(settingsPath);
        for (const std::string& warning : settings.warnings) {
            std::cerr << "ostravel: " << warning << '\n';
        }
    }
    chooseAudioOutput();
    installShutdownSignals();
    XSetIOErrorHandler(onDisplayLost);
    if (options.exportClip) {
        return exportRecording(resources, box, options, settings.preferences);
    }
    int status = 1;
    try {
        status = run(resources, box, options, recorder.get(), options.watch ? &watched : nullptr, watchedPath,
                     watchedName, settingsPath, settings, firstStart);
    } catch (const std::exception& error) {
        // Everything of the run has been released on the way here, the music file too.
        std::cerr << "ostravel: " << error.what() << '\n';
    }
    if (recorder) {
        // A run that played no game (quit at the title card, or failed before) leaves
        // no file: it holds nothing to watch, and would stand in the way of the same
        // command run again.
        if (recorder->games() == 0) {
            recorder->discard();
        } else {
            finishRecording(*recorder);
        }
    }
    return status;
}
