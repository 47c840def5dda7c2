// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/export_command.h"

#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "clip/clip_encoder.h"
#include "clip/clip_error.h"
#include "clip/clip_export.h"
#include "clip/clip_file.h"
#include "platform/quoted_text.h"
#include "platform/shutdown_signals.h"
#include "recording/recording.h"
#include "window/lighting_shader.h"
#include "window/window_antialiasing.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace Torv {

namespace {

// How often the progress line is written again.
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

std::string signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "Ctrl+C (SIGINT)";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

// Counts in millions of bytes, not in 1024 times 1024: 1500000 gives "1.5 MB".
std::string megabytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// Frames done of all and the time left, over itself on a terminal.
class Progress {
public:
    // Only a terminal gets the progress line; with standard error sent to a file, show() does
    // nothing. last_ begins at start_, so the first line comes no sooner than one interval in.
    Progress() : shown_(::isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()), last_(start_) {}

    void show(const ClipExport& clip) {
        const auto now = std::chrono::steady_clock::now();
        // The test for no pictures done also guards the division below.
        if (!shown_ || now - last_ < kProgressEvery || clip.picturesDone() == 0) {
            return;
        }
        last_ = now;
        const double spent = std::chrono::duration<double>(now - start_).count();
        // Assumes the coming pictures take as long as the average so far: 200 of 600 done in 10
        // seconds leaves 10 / 200 * 400 = 20 seconds.
        const double left = spent / clip.picturesDone() * (clip.picturesPlanned() - clip.picturesDone());
        // The return goes back to the start of the line without a new one, and the spaces at the
        // end cover what a longer text before left there.
        std::cerr << "\rostravel: frame " << clip.picturesDone() << " of " << clip.picturesPlanned() << ", "
                  << clipClock(sf::seconds(static_cast<float>(left) + 0.999f)) << " left  " << std::flush;
        written_ = true;
    }

    // Takes the line away before the last word.
    void clear() {
        // Writes the erasing code only after a progress line, so it does not end up in a
        // redirected log, and a second call does nothing.
        if (written_) {
            std::cerr << "\r\033[K" << std::flush;
            written_ = false;
        }
    }

private:
    bool shown_;
    bool written_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace

// Goes from the cheap checks to the costly ones: the names, then the recording, then shaders and
// stores, then the export itself. The status tells the causes apart: kUsageStatus for a request
// that cannot be met as given, 1 for a failure of the machine or the work, 128 and the signal's
// number for a stop, 0 for a clip written.
int exportRecording(const ResourceTable& resources, const ErrorBox& box, const RunOptions& options,
                    const Preferences& settings) {
    const std::string out = quotedText(options.exportPath, kPathQuoteLength);
    if (!clipKindOf(options.exportPath)) {
        std::cerr << "ostravel: " << out << ": a clip is a .mp4 or a .webm file\n";
        return kUsageStatus;
    }
    if (clipNameTaken(options.exportPath)) {
        std::cerr << "ostravel: " << out << " already exists; name a new file\n";
        return kUsageStatus;
    }
    const std::string name = quotedText(options.exportRecording, kPathQuoteLength);
    Recording recording;
    try {
        recording = readRecordingFile(options.exportRecording);
    } catch (const RecordingError& error) {
        std::cerr << "ostravel: " << name << ": " << error.what() << '\n';
        return kUsageStatus;
    } catch (const std::exception& error) {
        std::cerr << "ostravel: " << error.what() << '\n';
        return kUsageStatus;
    }
    if (playedGames(recording) == 0) {
        std::cerr << "ostravel: " << name << " holds no game to make a clip of\n";
        return kUsageStatus;
    }

    TextStore texts(resources);
    LightingShader shader;
    shader.load(texts.loadText(Res::kVertexShader), texts.loadText(Res::kFragmentShader));
    if (!sf::Shader::isAvailable()) {
        std::cerr << "ostravel: the graphics driver cannot run shaders, and the game needs them to light its world\n";
        return 1;
    }
    TextureStore textures(resources, box);
    SoundStore sounds(resources, box);
    const GameServices services{textures, sounds, texts, &shader};

    ClipRequest request;
    request.path = options.exportPath;
    request.game = options.exportGame;
    // Without the option the request keeps its own default for this end of the clip, and likewise
    // for the other.
    if (options.exportFrom) {
        request.from = sf::seconds(static_cast<float>(*options.exportFrom));
    }
    if (options.exportTo) {
        request.to = sf::seconds(static_cast<float>(*options.exportTo));
    }
    request.size = {options.exportWidth, options.exportHeight};
    const ClipSound sound{settings.muted, settings.soundVolume, settings.musicVolume};

    // Declared after the recording, the shader and the stores, so it is destroyed before them on
    // each way out. A pointer, so that a failed export can be ended early below.
    std::unique_ptr<ClipExport> clip;
    try {
        clip = std::make_unique<ClipExport>(recording, name, services, resources, request, sound, scalesScene());
    } catch (const ClipFailure& error) {
        std::cerr << "ostravel: " << error.what() << '\n';
        return 1;
    } catch (const ClipError& error) {
        std::cerr << "ostravel: " << error.what() << '\n';
        return kUsageStatus;
    } catch (const std::exception& error) {
        std::cerr << "ostravel: " << error.what() << '\n';
        return 1;
    }
    Progress progress;
    try {
        while (clip->step()) {
            // Looked at between steps, so a signal takes effect once the step under way is done,
            // and the export is cancelled in ordinary code, not in a signal handler.
            if (shutdownRequested()) {
                clip->cancel();
                progress.clear();
                std::cerr << "ostravel: stopped by " << signalName(shutdownSignal()) << "; the part written of " << out
                          << " was removed\n";
                // The shell's convention for a program ended by a signal: SIGINT is 2 and gives
                // 130.
                return 128 + shutdownSignal();
            }
            progress.show(*clip);
        }
    } catch (const ClipError& error) {
        progress.clear();
        std::cerr << "ostravel: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        // An asset that failed to load, say: the part written goes with the export.
        clip.reset();
        progress.clear();
        std::cerr << "ostravel: " << error.what() << "; the part written of " << out << " was removed\n";
        return 1;
    }
    progress.clear();
    // The result goes to standard output, while progress and errors go to standard error. The
    // progress line is cleared first, or this text would land behind it on a terminal.
    std::cout << "ostravel: wrote " << out << " (" << clipClock(clip->length()) << ", " << megabytes(clip->bytes())
              << ")\n";
    return 0;
}

} // namespace Torv
