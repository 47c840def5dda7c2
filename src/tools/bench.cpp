// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel-bench: what a frame of the real game costs, on the display it is started on
// (an Xvfb with software OpenGL is what we measure on). Plays the game code with a
// scripted walk and the 1/60 s clock, no frame limit and no vertical sync, and prints
// median and 99th percentile over the measured frames of: the frame's update (input
// to world bookkeeping), its drawing (clear to display, deciding what is hidden
// included), the world's draw calls and texture changes; for a fresh game and for
// games with about 300 and 1,000 demons. The frames are drawn as the game draws them,
// through the window's scene target (scaled on a software rasteriser). Beside each
// frame it times three floors: the same frame's quads as one vertex array from one
// texture; the fill floor (clear, one window-sized quad through the lighting shader,
// display); and the scaled floor (the scene's picture cleared and put on the window,
// then displayed); and clear plus display alone. Each phase is timed by the wall clock
// and by the process's CPU time (the rasteriser's threads included). Then world
// generation, the time from starting the `ostravel` program to its title card on
// screen, and peak resident memory.
//   ostravel-bench [--frames N] [--no-startup] [--size WxH] [--aa N] [--no-cull] [--no-scaling]
// --size and --aa change the window from the game's own (640x400, the antialiasing the
// game asks for) to see what the picture's size and multisampling cost; --no-cull
// draws the sprites that later ones hide too; --no-scaling draws straight into the
// window at its size, as on a GPU.
// The last line sums up the game's own 640x400 window: summary frame_p99_ms_300=...
// draw_to_floor_300=... update_p99_ms_1000=... gen_ms=... startup_ms=... rss_mb_1000=...
// fill_ratio_fresh=... fill_ratio_300=... fill_ratio_1000=... frame_wall_p99_ms_1000=...
// With --size other than 640x400 each scenario is played at that size and then, on the
// same world, at 640x400, and the summary goes on with the figures at that size and
// their ratios to the window's: frame_p99_ms_300_fullscreen=...
// fill_ratio_fresh_fullscreen=... (300, 1000) frame_wall_p99_ms_1000_fullscreen=...
// fullscreen_ratio_fresh=... (300, 1000: frame wall medians, that size / 640x400)
// fill_floor_ms_fullscreen=... scaled_floor_ms_fullscreen=... (wall medians, 1,000 demons).
// `ostravel-bench --pictures [--frames N]` measures the two pictures a player may
// choose, at 1920x1080: fast (drawn at 640x400 and scaled) and sharp (drawn at the
// window's size), each scenario played with one and then the other on the same world;
// last line: picture summary size=1920x1080 fast_frame_ms_fresh=... sharp_frame_ms_fresh=...
// sharp_to_fast_fresh=... (300, 1000: frame wall medians).
// `ostravel-bench --watch [--minutes N] [--healing]` measures the viewer of recorded
// runs instead: a recording of one game N minutes long (30 unless told; the walk, or a
// hero standing on healing stars) run forward undrawn as the viewer's Page Down runs
// it, going back 5 s from its middle and its end (median and p99 over 200 jumps each),
// the memory its snapshots hold, and the longest the window went unanswered; last
// line: watch summary minutes=... back5s_p99_ms_middle=... back5s_p99_ms_end=...
// snapshot_mb=... longest_unanswered_ms=...;
// then a run of many games as long, reached to its last game by Page Down as recordings
// were read before they said where each game began and as they are read now, side by
// side, followed with and without its checks, and the bytes the checks add an hour;
// last line: page down summary games=... run_out_ms=... from_line_ms=... ratio=...
// `ostravel-bench --runs` times the list of 20 kept runs of an hour each as `ostravel
// --runs` reads it, beside the whole reader, and the runs card of the title card over
// them, to its first picture and to every row filled (with a display); last line: runs
// summary runs=... first_row_ms=... all_rows_ms=... whole_ms=... ratio=...
// card_first_picture_ms=... card_filled_ms=...
// `ostravel-bench --export [--games N]` measures making clips instead: the walk as a
// recording of games of 8 s, each given up at its end, exported as `ostravel --export`
// does to .mp4: 7 s of the first game at 1280x720, then N games (6 unless told) whole
// with their cards at 1280x720, 7 s at 1920x1080, and 7 s at 1280x720 to .webm, each
// beside the clip's game time, with the peak resident memory after each (no higher
// after the long clip when memory does not grow with the clip's length); last line:
// export summary
// export_ratio_720p=... export_ratio_1080p=... rss_mb_720p=... rss_mb_720p_long=...
// The parts live in src/tools/bench/: statistics, the scenarios, the viewer's
// scenarios, the clips', the start-up probe and the search for the game's window through X.
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "bench/export_scenario.h"
#include "bench/page_down_scenario.h"
#include "bench/runs_scenario.h"
#include "bench/scenarios.h"
#include "bench/startup_probe.h"
#include "bench/statistics.h"
#include "bench/watch_scenario.h"
#include "game/game.h"
#include "platform/desktop_checks.h"
#include "platform/library_messages.h"
#include "render/scene_target.h"
#include "viewer/watched_run.h"
#include "window/game_window.h"
#include "window/lighting_shader.h"
#include "window/window_antialiasing.h"
#include "world/random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Torv::Bench;

int main(int argc, char** argv) {
    // The library's messages quoted as the game's are, its words on vertical sync held.
    Torv::quoteLibraryMessages();
    int frames = 600;
    bool startup = true;
    bool cull = true;
    bool watch = false;
    bool healing = false;
    bool pictures = false;
    int minutes = 30;
    bool exports = false;
    int exportGames = 6;
    unsigned width = 640;
    unsigned height = 400;
    // What the machine gives unless told: asked only once the arguments are read, as
    // asking needs the display.
    std::optional<unsigned> askedAntialiasing;
    bool scaling = true;
    const char kUsage[] = "usage: ostravel-bench [--frames N] [--no-startup] [--size WxH] [--aa N] [--no-cull] "
                          "[--no-scaling]\n"
                          "       ostravel-bench --pictures [--frames N]\n"
                          "       ostravel-bench --watch [--minutes N] [--healing]\n"
                          "       ostravel-bench --runs\n"
                          "       ostravel-bench --export [--games N]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--no-cull") {
            cull = false;
        } else if (arg == "--no-scaling") {
            scaling = false;
        } else if (arg == "--runs") {
            return runRunsScenario(20, 60);
        } else if (arg == "--watch") {
            watch = true;
        } else if (arg == "--pictures") {
            pictures = true;
            startup = false;
            width = 1920;
            height = 1080;
        } else if (arg == "--minutes" && i + 1 < argc) {
            minutes = std::max(2, std::atoi(argv[++i]));
        } else if (arg == "--export") {
            exports = true;
        } else if (arg == "--games" && i + 1 < argc) {
            exportGames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--healing") {
            healing = true;
        } else if (arg == "--no-startup") {
            startup = false;
        } else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%ux%u", &width, &height) == 2 &&
                   width > 0 && height > 0) {
            ++i;
        } else if (arg == "--aa" && i + 1 < argc) {
            askedAntialiasing = static_cast<unsigned>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    const std::string problem = Torv::displayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "ostravel-bench: %s\n", problem.c_str());
        return 1;
    }
    const unsigned antialiasing = askedAntialiasing ? *askedAntialiasing : Torv::windowAntialiasing();
    scaling = scaling && Torv::scalesScene();
    setenv("ALSOFT_DRIVERS", "null", 0);
    Torv::chooseAudioOutput();

    // The start-up is measured first, while this process holds no window of its own.
    std::vector<double> starts;
    if (startup && !watch && !exports) {
        const std::string program = programBeside("ostravel");
        for (int run = 0; run < 3; ++run)
            starts.push_back(startupMillis(program));
        std::printf("startup ms to the title card: %.1f %.1f %.1f\n", starts[0], starts[1], starts[2]);
    }
    const double startupMs = spreadOf(starts).median;

    // The game's own window: 320x200 scene shown at 640x400, but unpaced.
    Torv::GameWindow window(Torv::embeddedResources(), Torv::WindowUse::Tool, false,
                            sf::ContextSettings(0, 0, antialiasing, 1, 1));
    window.setSize(sf::Vector2u(width, height));
    if (!sf::Shader::isAvailable()) {
        std::fprintf(stderr, "ostravel-bench: this machine has no shader support\n");
        return 1;
    }
    Torv::TextStore texts;
    Torv::LightingShader shader;
    window.light(shader, texts);
    Torv::TextureStore textures;
    Torv::SoundStore sounds;
    const Torv::GameServices services{textures, sounds, texts, &shader};

    Torv::SceneTarget scene(window, scaling);
    std::printf("window %ux%u showing 320x200, antialiasing %u (asked %u), renderer %s, scene drawn at %ux%u\n",
                window.getSize().x, window.getSize().y, window.getSettings().antialiasingLevel, antialiasing,
                Torv::openGlRenderer().c_str(), Torv::SceneTarget::sizeFor(window.getSize(), scaling).x,
                Torv::SceneTarget::sizeFor(window.getSize(), scaling).y);
    if (exports) {
        const Torv::ResourceTable& resources = Torv::embeddedResources();
        const ExportFigures hd = runExportScenario(services, resources, {1280, 720}, 0, ".mp4");
        printExport(hd);
        std::fflush(stdout);
        const ExportFigures longer = runExportScenario(services, resources, {1280, 720}, exportGames, ".mp4");
        printExport(longer);
        std::fflush(stdout);
        const ExportFigures full = runExportScenario(services, resources, {1920, 1080}, 0, ".mp4");
        printExport(full);
        std::fflush(stdout);
        const ExportFigures web = runExportScenario(services, resources, {1280, 720}, 0, ".webm");
        printExport(web);
        std::printf("export summary export_ratio_720p=%.3f export_ratio_1080p=%.3f export_ratio_720p_webm=%.3f "
                    "rss_mb_720p=%ld rss_mb_720p_long=%ld\n",
                    hd.ratio, full.ratio, web.ratio, hd.rssMb, longer.rssMb);
        return 0;
    }
    if (watch) {
        if (healing) {
            // Hours of it: the viewer's own interval alone.
            printWatch(runWatchScenario(window, services, minutes, 200, Torv::WatchedRun::kSnapshotEvery, true));
            return 0;
        }
        // The viewer's interval between snapshots, and half of it, side by side.
        for (const int every : {Torv::WatchedRun::kSnapshotEvery, Torv::WatchedRun::kSnapshotEvery / 2}) {
            printWatch(runWatchScenario(window, services, minutes, 200, every));
            std::fflush(stdout);
        }
        printPageDown(runPageDownScenario(window, services, minutes));
        return 0;
    }
    if (pictures) {
        // Fast and sharp side by side, on the same world and the same load.
        std::printf("picture summary size=%ux%u", window.getSize().x, window.getSize().y);
        for (const auto& [name, demons] :
             {std::pair<const char*, std::size_t>{"fresh", 6}, {"300", 300}, {"1000", 1000}}) {
            const Torv::Random start = services.random;
            scene.setScaled(true);
            const ScenarioFigures fast = runScenario(window, scene, services, demons, frames, cull);
            services.random = start;
            scene.setScaled(false);
            const ScenarioFigures sharp = runScenario(window, scene, services, demons, frames, cull);
            std::fprintf(stderr, "%s: fast %.3f ms, sharp %.3f ms a frame (wall medians)\n", name, fast.frame.median,
                         sharp.frame.median);
            std::printf(" fast_frame_ms_%s=%.3f sharp_frame_ms_%s=%.3f sharp_to_fast_%s=%.2f", name, fast.frame.median,
                        name, sharp.frame.median, name,
                        fast.frame.median > 0.0 ? sharp.frame.median / fast.frame.median : 0.0);
        }
        std::printf("\n");
        return 0;
    }
    const double genMs = generationMillis(20);
    std::printf("world generation ms (median of 20): %.3f\n", genMs);
    std::fflush(stdout);

    // At another size, each scenario is played again at the window's own 640x400 on the
    // same world (the run's random sequence put back), right after, so the two sizes
    // are compared on the same load.
    const sf::Vector2u size = window.getSize();
    const sf::Vector2u own(640, 400);
    const bool compared = size != own;
    struct Pair {
        ScenarioFigures atSize;
        ScenarioFigures own;
    };
    auto play = [&](const char* name, std::size_t demons) {
        Pair pair;
        const Torv::Random start = services.random;
        pair.atSize = runScenario(window, scene, services, demons, frames, cull);
        printScenario((std::string(name) + (compared ? " at the size asked" : "")).c_str(), pair.atSize);
        if (!compared) {
            pair.own = pair.atSize;
            return pair;
        }
        const Torv::Random after = services.random;
        services.random = start;
        window.setSize(own);
        pair.own = runScenario(window, scene, services, demons, frames, cull);
        printScenario((std::string(name) + " at 640x400").c_str(), pair.own);
        window.setSize(size);
        services.random = after;
        return pair;
    };
    const Pair fresh = play("fresh game", 6);
    const Pair three = play("about 300 demons", 300);
    const Pair thousand = play("about 1000 demons", 1000);
    std::printf("peak resident memory MB with 1000 demons: %ld\n", thousand.atSize.rssMb);

    // The frame's CPU time, as the goal is stated; the wall clock is printed above.
    std::printf("summary frame_p99_ms_300=%.3f draw_to_floor_300=%.2f update_p99_ms_1000=%.3f gen_ms=%.3f "
                "startup_ms=%.1f rss_mb_1000=%ld fill_ratio_fresh=%.2f fill_ratio_300=%.2f fill_ratio_1000=%.2f "
                "frame_wall_p99_ms_1000=%.3f",
                three.own.frameCpu.p99, three.own.drawToFloorCpu, thousand.own.updateCpu.p99, genMs, startupMs,
                thousand.atSize.rssMb, fresh.own.fillRatio, three.own.fillRatio, thousand.own.fillRatio,
                thousand.own.frame.p99);
    if (compared) {
        auto ratio = [](const ScenarioFigures& atSize, const ScenarioFigures& own) {
            return own.frame.median > 0.0 ? atSize.frame.median / own.frame.median : 0.0;
        };
        std::printf(
            " frame_p99_ms_300_fullscreen=%.3f fill_ratio_fresh_fullscreen=%.2f fill_ratio_300_fullscreen=%.2f "
            "fill_ratio_1000_fullscreen=%.2f frame_wall_p99_ms_1000_fullscreen=%.3f fullscreen_ratio_fresh=%.2f "
            "fullscreen_ratio_300=%.2f fullscreen_ratio_1000=%.2f fill_floor_ms_fullscreen=%.3f "
            "scaled_floor_ms_fullscreen=%.3f",
            three.atSize.frameCpu.p99, fresh.atSize.fillRatio, three.atSize.fillRatio, thousand.atSize.fillRatio,
            thousand.atSize.frame.p99, ratio(fresh.atSize, fresh.own), ratio(three.atSize, three.own),
            ratio(thousand.atSize, thousand.own), thousand.atSize.fillFloor.median, thousand.atSize.scaledFloor.median);
    }
    std::printf("\n");
    return 0;
}
