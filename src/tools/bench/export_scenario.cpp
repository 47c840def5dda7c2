// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/export_scenario.h"

#include "assets/sound_store.h"
#include "bench/scenarios.h"
#include "bench/statistics.h"
#include "bench/walked_run.h"
#include "clip/clip_export.h"
#include "recording/recording.h"
#include "script/replay_script.h"
#include "window/window_antialiasing.h"
#include "world/random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Torv::Bench {

namespace {

// A game of the walk lasts 8 s, given up at its end before it takes the hero where the
// demons kill him.
constexpr int kGameFrames = 480;

} // namespace

ExportFigures runExportScenario(const GameServices& services, const ResourceTable& resources, sf::Vector2u size,
                                int games, const std::string& ending) {
    // The recording is played from a generator of its own, so making it does not move the caller's
    // random sequence on.
    Random random;
    const GameServices quiet{services.textures, services.sounds, services.texts, services.shader, random};
    const bool wasSilenced = services.sounds.silenced;
    services.sounds.silenced = true;
    // At least one game is recorded even for `games` 0: 480 frames. Six games come to 2,880
    // frames, 48 s at 60 frames a second.
    const Recording recording = recordWalkedRun(quiet, std::max(1, games) * kGameFrames, kGameFrames);
    services.sounds.silenced = wasSilenced;
    std::string folder = (std::filesystem::temp_directory_path() / "ostravel-bench-XXXXXX").string();
    // `mkdtemp` writes the name it chose over the X's in place, so from here `folder` is the real
    // path.
    if (!::mkdtemp(folder.data())) {
        throw std::runtime_error("cannot make a temporary folder for the clips");
    }
    ClipRequest request;
    request.path = folder + "/clip" + ending;
    request.size = size;
    if (games == 0) {
        // The game's frames alone, without its card.
        request.game = 1;
        request.to = sf::seconds(7.f);
    }

    ExportFigures figures;
    figures.size = size;
    figures.ending = ending;
    figures.games = games;
    // The clocks start after the recording is made, so only the export is timed.
    const Clock::time_point start = Clock::now();
    const double startCpu = cpuMillis();
    try {
        // The clip lives only inside this block: its length and size are read before it ends, and
        // its destruction falls within the measured time and before the folder is removed.
        ClipExport clip(recording, "the bench's walk", services, resources, request, ClipSound{}, scalesScene());
        while (clip.step()) {
        }
        figures.gameSeconds = clip.length().asSeconds();
        figures.megabytes = static_cast<double>(clip.bytes()) / 1e6;
    } catch (...) {
        // Clears away a half-made clip before passing the error on, as the removal at the end is
        // not reached then.
        std::filesystem::remove_all(folder);
        throw;
    }
    figures.wallSeconds = millisSince(start, Clock::now()) / 1000.0;
    figures.cpuSeconds = (cpuMillis() - startCpu) / 1000.0;
    figures.ratio = figures.gameSeconds > 0 ? figures.wallSeconds / figures.gameSeconds : 0.0;
    // A peak for the whole process never falls, so a later export reports at least as much as an
    // earlier one; the order of the calls matters when comparing them.
    figures.rssMb = peakRssMb();
    std::filesystem::remove_all(folder);
    return figures;
}

void printExport(const ExportFigures& f) {
    std::printf("export %ux%u %s, %s: %.1f s of game in %.2f s (CPU %.2f s), ratio %.3f, %.1f MB, peak resident "
                "memory %ld MB\n",
                f.size.x, f.size.y, f.ending.c_str(),
                f.games == 0 ? "7 s of one game" : (std::to_string(f.games) + " games with their cards").c_str(),
                f.gameSeconds, f.wallSeconds, f.cpuSeconds, f.ratio, f.megabytes, f.rssMb);
}

} // namespace Torv::Bench
