// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/walked_run.h"

#include "bench/scenarios.h"
#include "game/game_digest.h"
#include "game/game_version.h"
#include "game/run_counters.h"
#include "replay/recorded_frame_host.h"
#include "script/replay_script.h"

#include <memory>

namespace Torv::Bench {

Recording recordWalkedRun(const GameServices& services, int frames, int longestGame) {
    const std::vector<ActionFlags> walk = walkFlags();
    Recording recording;
    recording.version = versionText();
    RunCounters{}.restore(services.random);
    for (int played = 0; played < frames;) {
        RecordedGame recorded;
        // Read before the Game is built, so the start holds the counters its constructor finds,
        // carried on from the game before.
        const RunCounters start = RunCounters::of(services.random);
        recorded.start = RecordedStart{start.random, start.nextDemonId, start.nextExplosionId};
        auto game = std::make_unique<Game>(services);
        while (!game->over()) {
            const int frame = game->frames + 1;
            // Indexed by frames of the whole run, so a new game continues the walk where the last
            // one left it.
            ActionFlags flags = walk[static_cast<std::size_t>(played) % walk.size()];
            // The inner loop stops only when the game is over, so the run's last frame must give
            // up: with 100 frames, that is the one where played is 99.
            if (frame == longestGame || played + 1 == frames) {
                flags = Action::GiveUp;
            }
            recorded.frames.push_back({flags, scriptedTime(frame)});
            RecordedFrameHost input(recorded.frames.back());
            game->frame(input);
            ++played;
            // Taken after the frame is played; a game ending on a multiple of the interval still
            // gets one check for that frame.
            if (game->frames % kFramesBetweenChecks == 0 || game->over()) {
                recorded.checks.push_back({game->frames, gameDigest(*game)});
            }
        }
        recording.games.push_back(std::move(recorded));
    }
    return recording;
}

} // namespace Torv::Bench
