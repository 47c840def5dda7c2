// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/watch_scenario.h"

#include "assets/sound_store.h"
#include "bench/scenarios.h"
#include "recording/recording.h"
#include "script/replay_script.h"
#include "tools/shared/long_games.h"
#include "viewer/watch_jump.h"
#include "viewer/watch_overlay.h"
#include "viewer/watched_run.h"

#include <algorithm>
#include <cstdio>

namespace Torv::Bench {

namespace {

// Measures what it costs to watch one long generated recording through WatchedRun.
// runWatchScenario builds the recording, prepares the hero, runs to the end in slices while timing
// each slice with its picture, then times jumps backward with timeGoingBack. The order matters:
// the hero is changed before the snapshots start, and the demons are counted before the backward
// seeks move the run away from its end. printWatch writes the figures to stdout, first as
// sentences and then as one line of key=value pairs.
constexpr sf::Int64 kBack = 5000000; // microseconds

// The walk, looped, as a recording of one game `minutes` long.
Recording longRecording(int minutes) {
    const std::vector<ActionFlags> walk = walkFlags();
    Recording recording;
    recording.games.emplace_back();
    // Minutes become frames at 60 a second: 10 minutes give 36000.
    const int frames = minutes * 60 * 60;
    for (int n = 1; n <= frames; ++n) {
        // Frame n takes entry n % size: with a walk of 600 entries, frame 1 takes entry 1 and
        // frame 600 takes entry 0. The walk must not be empty, since a remainder by zero is
        // undefined.
        recording.games[0].frames.push_back({walk[static_cast<std::size_t>(n) % walk.size()], scriptedTime(n)});
    }
    return recording;
}

struct BackFigures {
    Spread wall;
    Spread cpu;
};

// Goes back 5 s from each of `samples` frames spread over a minute after `from`, and
// times each jump; the frame landed on is drawn (as the viewer draws it) unless
// `window` is null.
BackFigures timeGoingBack(WatchedRun& run, sf::RenderWindow* window, int from, int samples) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < samples; ++i) {
        // Multiplying before dividing spreads the samples over the whole minute even when their
        // number does not divide 3600: 7 samples start at offsets 0, 514, 1028 and so on. A start
        // past the end is held at the last frame.
        const int at = std::min(run.lastFrame(), from + i * 3600 / samples);
        // Getting to the starting frame is undrawn and not part of the measure; both clocks are
        // read only after it.
        run.seek(at, nullptr);
        const Clock::time_point start = Clock::now();
        const double startCpu = cpuMillis();
        // The target is found by time and not by counting frames. On the walk's 1/60 s clock it
        // lies about 300 frames earlier.
        run.seek(run.frameAt(sf::microseconds(run.timeOf(at).asMicroseconds() - kBack)), window);
        if (window) {
            window->display();
        }
        wall.push_back(millisSince(start, Clock::now()));
        cpu.push_back(cpuMillis() - startCpu);
    }
    return {spreadOf(wall), spreadOf(cpu)};
}

} // namespace

WatchFigures runWatchScenario(sf::RenderWindow& window, const GameServices& services, int minutes, int samples,
                              int snapshotEvery, bool healing) {
    const Recording recording = healing ? standingRecording(minutes * 60 * 60) : longRecording(minutes);
    // The run gets a Random of its own; the other four services are the caller's.
    Random random;
    WatchedRun run(recording, GameServices{services.textures, services.sounds, services.texts, services.shader, random},
                   snapshotEvery);
    run.startGame(1);
    // A hero the demons cannot kill in the time, so the game lasts and they pile up;
    // kept in the first snapshot like any other state.
    if (healing) {
        plantHealingStars(run.game());
    } else {
        run.game().hero->health = 1.0e6f;
    }
    run.snapshots.start(run.game());

    WatchFigures figures;
    figures.minutes = minutes;
    figures.snapshotEvery = snapshotEvery;
    const int last = run.lastFrame();
    // Forward to the end as Page Down goes: a slice, then the picture with the line.
    WatchOverlay overlay(services.texts);
    const Clock::time_point start = Clock::now();
    const Clock::time_point since = start;
    WatchJump jump(run, WatchJump::Kind::ToGameEnd);
    double lookedCpu = cpuMillis();
    for (Clock::time_point looked = start; !jump.done();) {
        // The slice is handed a clock of microseconds since the whole run forward began, not since
        // this slice did.
        jump.runSlice(
            [&] { return sf::microseconds(static_cast<sf::Int64>(millisSince(since, Clock::now()) * 1000.0)); });
        WatchStatus status;
        status.time = run.timeOf(run.game().frames);
        status.jump = jump.where();
        status.jumpProgress = jump.progress();
        window.clear();
        overlay.draw(window, status);
        window.display();
        const Clock::time_point now = Clock::now();
        const double nowCpu = cpuMillis();
        // Each pass is measured from the end of the one before, so the slice and its picture count
        // together. The two maxima are kept apart and may come from different passes.
        figures.longestUnansweredMs = std::max(figures.longestUnansweredMs, millisSince(looked, now));
        figures.longestUnansweredCpuMs = std::max(figures.longestUnansweredCpuMs, nowCpu - lookedCpu);
        looked = now;
        lookedCpu = nowCpu;
    }
    // The time includes the pictures drawn between slices: 36000 frames in 12 s give 3000.
    figures.forwardFps = last / (millisSince(start, Clock::now()) / 1000.0);
    // An early end means the figures cover less play than asked for, so it is told on stderr,
    // apart from the figures; the scenario still goes on.
    if (run.game().over()) {
        std::fprintf(stderr, "ostravel-bench: the watched game ended at frame %d of %d\n", run.game().frames, last);
    }
    figures.demons = run.game().enemies.demons.size();
    figures.snapshots = run.snapshots.count();
    figures.snapshotMb = static_cast<double>(run.snapshots.bytes()) / (1024.0 * 1024.0);
    figures.snapshotMbPerMinute = figures.snapshotMb / minutes;

    // Around the middle, and over the last minute less the 5 s looked back.
    const BackFigures middle = timeGoingBack(run, &window, last / 2, samples);
    // The starts stay within the last 3600 frames, so the recording has to be at least a minute
    // long. With last at 36000 and 60 samples they run from 32400 to 35940.
    const BackFigures end = timeGoingBack(run, &window, last - 3600, samples);
    figures.backMiddle = middle.wall;
    figures.backMiddleCpu = middle.cpu;
    figures.backEnd = end.wall;
    figures.backEndCpu = end.cpu;
    // The same starts as for backEnd but with no window, so the difference between the two is the
    // cost of drawing and displaying.
    figures.undrawnEnd = timeGoingBack(run, nullptr, last - 3600, samples).wall;
    return figures;
}

void printWatch(const WatchFigures& f) {
    std::printf("watching a %d-minute recording, a snapshot every %d frames (%zu demons at its end):\n", f.minutes,
                f.snapshotEvery, f.demons);
    std::printf("  running forward undrawn: %.0f frames a second\n", f.forwardFps);
    std::printf("  going back 5 s, ms wall: middle median %.2f p99 %.2f; end median %.2f p99 %.2f\n",
                f.backMiddle.median, f.backMiddle.p99, f.backEnd.median, f.backEnd.p99);
    std::printf("  going back 5 s, ms CPU:  middle median %.2f p99 %.2f; end median %.2f p99 %.2f\n",
                f.backMiddleCpu.median, f.backMiddleCpu.p99, f.backEndCpu.median, f.backEndCpu.p99);
    std::printf("  the same near the end, landing undrawn, ms wall: median %.2f p99 %.2f\n", f.undrawnEnd.median,
                f.undrawnEnd.p99);
    std::printf("  snapshots: %zu, %.1f MB, %.3f MB a minute of play\n", f.snapshots, f.snapshotMb,
                f.snapshotMbPerMinute);
    std::printf("  the longest the window went unanswered, running forward as one jump: %.1f ms wall, %.1f ms CPU\n",
                f.longestUnansweredMs, f.longestUnansweredCpuMs);
    std::printf("watch summary minutes=%d every=%d back5s_p99_ms_middle=%.2f back5s_p99_ms_end=%.2f "
                "back5s_p99_cpu_ms_middle=%.2f back5s_p99_cpu_ms_end=%.2f snapshot_mb=%.1f snapshot_mb_per_min=%.3f "
                "forward_fps=%.0f longest_unanswered_ms=%.1f longest_unanswered_cpu_ms=%.1f demons=%zu\n",
                f.minutes, f.snapshotEvery, f.backMiddle.p99, f.backEnd.p99, f.backMiddleCpu.p99, f.backEndCpu.p99,
                f.snapshotMb, f.snapshotMbPerMinute, f.forwardFps, f.longestUnansweredMs, f.longestUnansweredCpuMs,
                f.demons);
}

} // namespace Torv::Bench
