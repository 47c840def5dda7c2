// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel-replay FILE OUTDIR: plays the loop of games without the frame limit from a
// script of held actions on a clock that advances 1/60 s a frame, writing the
// screenshots the script asks for; or from a recording made with `ostravel --record`,
// frame for frame as it was played, with a screenshot or a state line every N frames
// on request, from its first game or from game N (--game N). It is how the game is
// looked at without a person at the keyboard. With --record FILE, a script's run is
// recorded as the game records a player's, which is how the tests' pinned recordings
// are made.
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "files/outside_file.h"
#include "game/game_version.h"
#include "platform/desktop_checks.h"
#include "platform/library_messages.h"
#include "platform/quoted_text.h"
#include "platform/shutdown_signals.h"
#include "recording/recording.h"
#include "replay/recording_driver.h"
#include "script/replay_script.h"
#include "shell/game_loop.h"
#include "tools/shared/playback_driver.h"
#include "window/game_window.h"
#include "window/lighting_shader.h"
#include "window/window_antialiasing.h"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

constexpr int kUsageError = 2;

const char kUsage[] = "usage: ostravel-replay [--shot-every N] [--state-every N] [--game N] [--undrawn] FILE OUTDIR\n"
                      "       ostravel-replay --record RECORDING SCRIPT OUTDIR\n"
                      "FILE is a replay script or a recording made with ostravel --record\n";

struct ToolOptions {
    std::string path;
    std::string outDir;
    // Where to record a script's run; empty for nowhere.
    std::string recordPath;
    Torv::PlaybackOutput playback;
};

bool parseCount(const std::string& word, int& count) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    count = std::stoi(word);
    return count > 0;
}

// Returns an empty string when the arguments are good, else the problem.
std::string parseArguments(int argc, char** argv, ToolOptions& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--shot-every" || argument == "--state-every" || argument == "--game") {
            int& count = argument == "--shot-every"    ? options.playback.shotEvery
                         : argument == "--state-every" ? options.playback.stateEvery
                                                       : options.playback.firstGame;
            if (i + 1 >= argc) {
                return "option '" + argument + "' requires an argument";
            }
            if (!parseCount(argv[++i], count)) {
                return "option '" + argument + "' needs " +
                       (argument == "--game" ? "a game's number, from 1" : "a number of frames above 0") + ", got '" +
                       Torv::quotedText(argv[i]) + "'";
            }
        } else if (argument == "--undrawn") {
            options.playback.drawn = false;
        } else if (argument == "--record") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return "option '--record' requires a file name";
            }
            options.recordPath = argv[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unrecognized option '" + Torv::quotedText(argument) + "'";
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2) {
        return "expected FILE and OUTDIR";
    }
    if (!options.playback.drawn && options.playback.shotEvery > 0) {
        return "--undrawn draws no screenshots for --shot-every";
    }
    options.path = positional[0];
    options.outDir = positional[1];
    options.playback.outDir = positional[1];
    return "";
}

// Either a script or a recording drives the loop of games on the tool's window.
int replay(const std::vector<Torv::ScriptCommand>* commands, const Torv::Recording* recording,
           const ToolOptions& options, Torv::RecordingWriter* writer) {
    // The window keeps the logical 320x200 size, so a screenshot is the frame itself.
    Torv::GameWindow window(Torv::embeddedResources(), Torv::WindowUse::Tool);
    if (!sf::Shader::isAvailable()) {
        std::cerr << "ostravel-replay: this machine has no shader support\n";
        return 1;
    }
    Torv::TextStore texts;
    Torv::LightingShader shader;
    window.light(shader, texts);
    Torv::TextureStore textures;
    Torv::SoundStore sounds;
    const Torv::GameServices services{textures, sounds, texts, &shader};

    if (recording) {
        Torv::PlaybackDriver driver(window, *recording, options.playback, std::cout, Torv::scalesScene());
        try {
            Torv::playGames(window, services, driver, driver.firstGameRun());
        } catch (const Torv::ReplayMismatch& mismatch) {
            std::cout.flush();
            std::cerr << "ostravel-replay: "
                      << Torv::partingLine(Torv::quotedText(options.path, Torv::kPathQuoteLength), mismatch) << '\n';
            return 1;
        }
        // A window closed from outside (or by a signal) still ends with the state.
        if (!driver.finished && !driver.lastState.empty()) {
            std::cout << driver.lastState << '\n';
        }
        return 0;
    }
    Torv::ScriptDriver driver(window, *commands, options.outDir, std::cout, Torv::scalesScene());
    // The game's own recorder, between the loop of games and the script.
    Torv::RecordingDriver recorder(driver, writer);
    Torv::playGames(window, services, recorder);
    if (!driver.finished) {
        std::cout << driver.lastState << '\n';
    }
    if (writer && !writer->finish()) {
        std::cerr << "ostravel-replay: " << writer->problem << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit fails a write, which is said, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Torv::quoteLibraryMessages();
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return std::cout.flush() ? 0 : 1;
    }
    ToolOptions options;
    const std::string problem = parseArguments(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "ostravel-replay: " << problem << '\n' << kUsage;
        return kUsageError;
    }

    // The file is read whole before any window opens: a file that is no script or
    // recording is refused at once.
    std::vector<Torv::ScriptCommand> commands;
    Torv::Recording recording;
    bool isRecording = false;
    const std::string name = Torv::quotedText(options.path, Torv::kPathQuoteLength);
    std::unique_ptr<Torv::OutsideFile> file;
    try {
        file = std::make_unique<Torv::OutsideFile>(options.path);
    } catch (const std::runtime_error& error) {
        std::cerr << "ostravel-replay: " << error.what() << '\n';
        return kUsageError;
    }
    try {
        char start[sizeof "ostravel-recording"] = {};
        const ssize_t got = ::pread(file->fd(), start, sizeof start - 1, 0);
        isRecording = got > 0 && Torv::looksLikeRecording(std::string(start, static_cast<std::size_t>(got)));
        if (isRecording) {
            recording = Torv::readRecording(file->fd());
        } else {
            if (options.playback.shotEvery > 0 || options.playback.stateEvery > 0 || options.playback.firstGame > 1 ||
                !options.playback.drawn) {
                std::cerr << "ostravel-replay: --shot-every, --state-every, --game and --undrawn are for recordings; a "
                             "script says where to shoot with its own lines\n";
                return kUsageError;
            }
            commands = Torv::readScript(file->fd());
        }
    } catch (const Torv::ScriptError& error) {
        std::cerr << "ostravel-replay: " << name << ": " << error.what() << '\n';
        return kUsageError;
    } catch (const Torv::RecordingError& error) {
        std::cerr << "ostravel-replay: " << name << ": " << error.what() << '\n';
        return kUsageError;
    } catch (const std::runtime_error& error) {
        std::cerr << "ostravel-replay: cannot read " << name << ": " << error.what() << '\n';
        return kUsageError;
    }
    file.reset();
    if (isRecording && !options.recordPath.empty()) {
        std::cerr << "ostravel-replay: --record records a script's run; " << name << " is a recording already\n";
        return kUsageError;
    }
    // A game without a frame was never played: there is nothing of it to replay.
    const int played = isRecording ? Torv::playedGames(recording) : 0;
    if (isRecording && options.playback.firstGame > played) {
        std::cerr << "ostravel-replay: " << name << " holds " << played << " game" << (played == 1 ? "" : "s")
                  << ", no game " << options.playback.firstGame << '\n';
        return kUsageError;
    }

    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        std::cerr << "ostravel-replay: cannot create " << Torv::quotedText(options.outDir, Torv::kPathQuoteLength)
                  << ": " << ec.message() << '\n';
        return 1;
    }

    const std::string display = Torv::displayProblem();
    if (!display.empty()) {
        std::cerr << "ostravel-replay: " << display << '\n';
        return 1;
    }
    // The recording is a new file, made before any window opens: a name that is taken
    // is refused at once, and nothing is overwritten.
    std::unique_ptr<Torv::RecordingWriter> writer;
    if (!options.recordPath.empty()) {
        try {
            writer = std::make_unique<Torv::RecordingWriter>(options.recordPath, Torv::versionText());
        } catch (const std::runtime_error& error) {
            std::cerr << "ostravel-replay: " << error.what() << '\n';
            return kUsageError;
        }
    }
    Torv::chooseAudioOutput();
    Torv::installShutdownSignals();
    int status = 1;
    try {
        status = replay(isRecording ? nullptr : &commands, isRecording ? &recording : nullptr, options, writer.get());
    } catch (const std::exception& error) {
        std::cerr << "ostravel-replay: " << error.what() << '\n';
    }
    // A run that failed before its first game leaves no file in the way of the same
    // command run again.
    if (writer && status != 0 && writer->games() == 0) {
        writer->discard();
    }
    return status;
}
