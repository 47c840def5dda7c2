// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/recording_follower.h"

#include "game/game_digest.h"
#include "game/game_version.h"
#include "game/run_counters.h"
#include "platform/quoted_text.h"
#include "replay/recording_driver.h"

#include <algorithm>

namespace Torv {

// Holds a game being replayed against its recording. The follower hands out the recorded frames,
// puts the run's counters where a game began, and after that compares the running game's digest,
// length and ending with the recorded ones, throwing a ReplayMismatch at the first difference.
// Games and frames are numbered from 1 while the vectors start at 0, hence the subtractions.
std::string partingLine(const std::string& name, const ReplayMismatch& mismatch) {
    return name + " does not replay as it was recorded: " + mismatch.what();
}

RecordingFollower::RecordingFollower(const Recording& recording) : recording_(recording) {}

// The frame count is also the last frame's number. A game number out of range, 0 included, makes
// at() throw std::out_of_range.
int RecordingFollower::lastFrame(int number) const {
    return static_cast<int>(recording_.games.at(static_cast<std::size_t>(number - 1)).frames.size());
}

const RecordedFrame& RecordingFollower::frame(int number, int frame) const {
    return recording_.games.at(static_cast<std::size_t>(number - 1)).frames.at(static_cast<std::size_t>(frame - 1));
}

bool RecordingFollower::startsAlone(int number) const {
    // The range is tested first because the index after it is unchecked; prepareGame relies on
    // this too.
    return number >= 1 && number <= games() && recording_.games[static_cast<std::size_t>(number - 1)].start;
}

void RecordingFollower::prepareGame(int number, Random& random) const {
    if (!startsAlone(number)) {
        // The first game of a run stands where every run starts, though a viewer may
        // have run other games since.
        if (number == 1) {
            RunCounters{}.restore(random);
        }
        // A later game without a recorded start goes on from the counters as the game before left
        // them, so it replays rightly only straight after that one.
        return;
    }
    const RecordedStart& start = *recording_.games[static_cast<std::size_t>(number - 1)].start;
    RunCounters{start.random, start.nextDemonId, start.nextExplosionId}.restore(random);
}

void RecordingFollower::check(const Game& game, int number) const {
    const int played = game.frames;
    const RecordedGame& recorded = recording_.games.at(static_cast<std::size_t>(number - 1));
    // The search needs the checks in rising order of frame. It finds the first check at or after
    // this frame: with checks at 60 and 120, frame 90 finds 120, and no digest is computed.
    const auto checked = std::lower_bound(recorded.checks.begin(), recorded.checks.end(), played,
                                          [](const RecordedCheck& c, int frame) { return c.frame < frame; });
    if (checked != recorded.checks.end() && checked->frame == played && checked->digest != gameDigest(game)) {
        parted(number, played,
               "game " + std::to_string(number) + " parts from the recording at frame " + std::to_string(played) +
                   ", where its state is not the one recorded");
    }
    const int last = static_cast<int>(recorded.frames.size());
    const std::string where = "game " + std::to_string(number) + " ";
    if (game.over() && played < last) {
        parted(number, played,
               where + "ended at frame " + std::to_string(played) + ", but the recording goes on to " +
                   std::to_string(last));
    }
    // The last recorded game is exempt, since a run may stop there with its game still undecided.
    if (!game.over() && played == last && number < games()) {
        parted(number, played,
               where + "goes on past frame " + std::to_string(played) + ", where the recording ends it");
    }
    if (played == last && recorded.end) {
        // endOf is also what the recording driver uses, so both sides judge an ending alike: a
        // game still undecided at its last frame counts as Closed in both. The time is not
        // compared, as it is taken from the recording itself.
        const RecordedEnd end = endOf(game, recorded.frames.back().elapsed);
        if (end.ending != recorded.end->ending || end.keys != recorded.end->keys ||
            end.demons != recorded.end->demons) {
            parted(number, played,
                   where + "ends " + endingWord(end.ending) + " with " + std::to_string(end.keys) + " keys and " +
                       std::to_string(end.demons) + " demons destroyed, but the recording says " +
                       endingWord(recorded.end->ending) + " with " + std::to_string(recorded.end->keys) + " and " +
                       std::to_string(recorded.end->demons));
        }
    }
}

void RecordingFollower::parted(int number, int frame, const std::string& what) const {
    std::string why;
    // When both versions are the same, no reason is added to the message.
    if (recording_.version.empty()) {
        why = " (a recording of another version of the game?)";
    } else if (recording_.version != versionText()) {
        why = " (recorded by " + quotedText(recording_.version) + ", played by " + versionText() + ")";
    }
    throw ReplayMismatch(number, frame, what + why);
}

} // namespace Torv
