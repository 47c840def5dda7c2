// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/page_down_scenario.h"

#include "assets/sound_store.h"
#include "bench/scenarios.h"
#include "bench/statistics.h"
#include "bench/walked_run.h"
#include "game/game_digest.h"
#include "game/game_version.h"
#include "game/run_counters.h"
#include "recording/recording.h"
#include "script/replay_script.h"
#include "viewer/watched_run.h"

#include <cstdio>
#include <memory>

namespace Torv::Bench {

namespace {

// 10,800 frames, three minutes at 60 frames a second.
constexpr int kLongestGame = 3 * 60 * 60; // frames

// The same run as it was written before games said where they began.
Recording withoutStartsOrChecks(Recording recording) {
    // Works on its own copy, as the recording is taken by value. The frames stay as they are, so
    // both forms play the same input and differ only in what the reader can use.
    recording.format = 1;
    recording.version.clear();
    for (RecordedGame& game : recording.games) {
        game.start.reset();
        game.checks.clear();
    }
    return recording;
}

// Page Down from the first frame of game 1 to the first frame of the last game, as
// the viewer does it: run the game in hand out first where the next one cannot start
// alone, then start it and draw its first frame.
double pageDownToLast(const Recording& recording, const GameServices& services, sf::RenderWindow& window) {
    // Each timing makes a new `WatchedRun` and puts fresh counters in force, so it does not carry
    // on from where the timing before it left the shared generator.
    WatchedRun run(recording, services);
    RunCounters{}.restore(services.random);
    run.startGame(1);
    run.seek(1, &window);
    // The first game is already started and drawn when the clock starts, so a run of 10 games
    // times 9 presses.
    const Clock::time_point start = Clock::now();
    for (int next = 2; next <= run.games(); ++next) {
        if (!run.startsAlone(next)) {
            run.runToEnd();
        }
        run.startGame(next);
        run.seek(1, &window);
        window.display();
    }
    return millisSince(start, Clock::now());
}

// Frames a second following the whole run undrawn, game after game.
double followingFps(const Recording& recording, const GameServices& services) {
    // Follows the games in order without a window, so the figure holds the cost of play and of the
    // checks, not of drawing.
    WatchedRun run(recording, services);
    RunCounters{}.restore(services.random);
    std::size_t frames = 0;
    const Clock::time_point start = Clock::now();
    for (int game = 1; game <= run.games(); ++game) {
        run.startGame(game);
        run.runToEnd();
        // Read after the game has run out and before the next one is started, while the run still
        // stands on this game.
        frames += static_cast<std::size_t>(run.lastFrame());
    }
    return static_cast<double>(frames) / (millisSince(start, Clock::now()) / 1000.0);
}

} // namespace

PageDownFigures runPageDownScenario(sf::RenderWindow& window, const GameServices& services, int minutes) {
    Random random;
    const GameServices quiet{services.textures, services.sounds, services.texts, services.shader, random};
    const bool wasSilenced = services.sounds.silenced;
    services.sounds.silenced = true;
    // Minutes become frames at 60 a second: 30 minutes are 108,000 frames, which at 10,800 a game
    // make ten games or more, as a game may also end sooner.
    const Recording recording = recordWalkedRun(quiet, minutes * 60 * 60, kLongestGame);
    const Recording formerly = withoutStartsOrChecks(recording);

    PageDownFigures figures;
    figures.games = static_cast<int>(recording.games.size());
    std::size_t frames = 0, checkBytes = 0, bytes = 0;
    // Rebuilds the text of each line to learn its size, adding 1 for the line's end. Check lines
    // are summed apart and added to the total afterwards, so their share can be given. `start` is
    // read without a test, so each recorded game must have one here.
    for (std::size_t game = 0; game < recording.games.size(); ++game) {
        const RecordedGame& recorded = recording.games[game];
        bytes += gameLine(static_cast<int>(game) + 1, *recorded.start).size() + 1;
        for (const RecordedFrame& frame : recorded.frames) {
            bytes += frameLine(frame.flags, frame.elapsed).size() + 1;
        }
        for (const RecordedCheck& check : recorded.checks) {
            checkBytes += checkLine(check.digest).size() + 1;
        }
        frames += recorded.frames.size();
    }
    bytes += checkBytes;
    // 3,600 frames are a minute of play. Both byte counts are then scaled to an hour: 1,800 bytes
    // over 30 minutes give 3,600.
    figures.minutes = static_cast<double>(frames) / 3600.0;
    figures.checkBytesPerHour = static_cast<double>(checkBytes) / figures.minutes * 60.0;
    figures.recordingBytesPerHour = static_cast<double>(bytes) / figures.minutes * 60.0;

    // Side by side, in this order and again the other way round, to even out a busy machine.
    const double runOut1 = pageDownToLast(formerly, quiet, window);
    const double fromLine1 = pageDownToLast(recording, quiet, window);
    const double fromLine2 = pageDownToLast(recording, quiet, window);
    const double runOut2 = pageDownToLast(formerly, quiet, window);
    // The outer pair is averaged against the inner one, which cancels a steady drift. If each
    // timing took 10 ms longer than the one before, the outer two would gain 0 and 30 and the
    // inner two 10 and 20, 15 on average for both.
    figures.runOutMs = (runOut1 + runOut2) / 2.0;
    figures.fromLineMs = (fromLine1 + fromLine2) / 2.0;
    const double without1 = followingFps(formerly, quiet);
    const double with1 = followingFps(recording, quiet);
    const double with2 = followingFps(recording, quiet);
    const double without2 = followingFps(formerly, quiet);
    figures.withoutChecksFps = (without1 + without2) / 2.0;
    figures.withChecksFps = (with1 + with2) / 2.0;
    // Put back only after the last timing, because `quiet` shares the caller's sound store and the
    // replays must stay silent too.
    services.sounds.silenced = wasSilenced;
    return figures;
}

void printPageDown(const PageDownFigures& f) {
    std::printf("a run of %d games, %.1f minutes of play (%.1f s a game):\n", f.games, f.minutes,
                f.minutes * 60.0 / f.games);
    // The time of a press divides by one game fewer than the run has, since the first game is not
    // reached by a press.
    std::printf("  Page Down to the last game, ms: every game before it run out %.1f; each game from its line %.1f "
                "(%.1f times as fast; %.2f and %.2f a press)\n",
                f.runOutMs, f.fromLineMs, f.runOutMs / f.fromLineMs, f.runOutMs / (f.games - 1),
                f.fromLineMs / (f.games - 1));
    // The last figure is the speed with checks over the speed without: 0.950 would mean the checks
    // cost 5 % of it.
    std::printf("  following every frame undrawn, frames a second: without checks %.0f, with checks %.0f (%.3f)\n",
                f.withoutChecksFps, f.withChecksFps, f.withChecksFps / f.withoutChecksFps);
    std::printf("  the checks add %.0f bytes an hour of play, %.1f %% of the recording's %.0f\n", f.checkBytesPerHour,
                100.0 * f.checkBytesPerHour / f.recordingBytesPerHour, f.recordingBytesPerHour);
    std::printf("page down summary games=%d run_out_ms=%.1f from_line_ms=%.1f ratio=%.1f check_speed=%.3f "
                "check_bytes_per_hour=%.0f\n",
                f.games, f.runOutMs, f.fromLineMs, f.runOutMs / f.fromLineMs, f.withChecksFps / f.withoutChecksFps,
                f.checkBytesPerHour);
}

} // namespace Torv::Bench
