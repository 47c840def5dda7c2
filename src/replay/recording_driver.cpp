// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/recording_driver.h"

#include "game/action_flags.h"
#include "game/game_digest.h"
#include "game/state_line.h"
#include "replay/kept_recordings.h"

#include <filesystem>

#include <iostream>
#include <type_traits>

namespace Torv {

// A recording holds the held actions bit for bit.
static_assert(std::is_same_v<ActionFlags, RecordedActions>);
static_assert((Action::MoveLeft | Action::MoveRight | Action::MoveUp | Action::MoveDown | Action::CastFire |
               Action::CastWater | Action::GiveUp | Action::CastStone) == kRecordedActionBits);

RecordingDriver::RecordingDriver(GameDriver& player, RecordingWriter* writer, std::ostream* states,
                                 RecordsKeeper* records)
    : player(player), writer(writer), states(states), records(records) {}

void RecordingDriver::printLastState() {
    if (states && !lastState.empty() && endPrinted_ != gameNumber_) {
        *states << lastState << '\n';
        states->flush();
    }
}

RecordedEnd endOf(const Game& game, sf::Time lastTime) {
    RecordedEnd end;
    // As the end card: a hero who reaches the exit and dies in the same frame lost.
    if (game.control.lost) {
        end.ending = game.hero->health <= 0.f ? GameEnding::Lost : GameEnding::GaveUp;
    } else if (game.world.won) {
        end.ending = GameEnding::Won;
    } else {
        end.ending = GameEnding::Closed;
    }
    end.time = lastTime;
    end.frames = game.frames;
    end.keys = game.world.tally.keysCollected;
    end.demons = game.world.tally.demonsDestroyed;
    return end;
}

void RecordingDriver::afterGame(Game& game, int number) {
    player.afterGame(game, number);
    // The last frame is checked however the game ended: a replay that parts only
    // in a game's last second, or in a game the player gave up, is told too.
    writeCheck(game);
    lastEnd.reset();
    note_.clear();
    if (game.frames == 0) {
        return;
    }
    lastEnd = endOf(game, lastTime_);
    if (writer && writer->problem.empty()) {
        writer->end(number, *lastEnd);
        warnOnceIfStopped();
    }
    if (records) {
        // A record names the kept run that holds it, which the clean-up then spares.
        const std::string name = writer ? std::filesystem::path(writer->path).filename().string() : std::string();
        const bool kept = writer && writer->problem.empty() && parseKeptRecordingName(name);
        note_ = records->gameEnded(*lastEnd, kept ? name : std::string(), number);
    }
}

void RecordingDriver::beginFrame(Game& game, int number) {
    player.beginFrame(game, number);
    if (number != gameNumber_) {
        gameNumber_ = number;
        checkedFrame_ = 0;
        lastTime_ = sf::Time::Zero;
        if (writer) {
            const RunCounters& start = game.start;
            writer->beginGame(number, RecordedStart{start.random, start.nextDemonId, start.nextExplosionId});
            warnOnceIfStopped();
        }
    } else if (game.frames % kFramesBetweenChecks == 0) {
        writeCheck(game);
    }
    lastState = stateLine(game, number);
    if (states && game.over() && endPrinted_ != number) {
        endPrinted_ = number;
        *states << lastState << '\n';
        states->flush();
    }
}

ActionFlags RecordingDriver::readInput() {
    flags_ = player.readInput();
    return flags_;
}

sf::Time RecordingDriver::elapsed(const sf::Clock& gameClock) {
    const sf::Time time = player.elapsed(gameClock);
    lastTime_ = time;
    if (writer && writer->problem.empty()) {
        writer->frame(flags_, time);
        warnOnceIfStopped();
    }
    return time;
}

void RecordingDriver::writeCheck(const Game& game) {
    if (!writer || !writer->problem.empty() || game.frames == 0 || game.frames == checkedFrame_) {
        return;
    }
    checkedFrame_ = game.frames;
    writer->check(gameDigest(game));
    warnOnceIfStopped();
}

void RecordingDriver::warnOnceIfStopped() {
    if (!warned_ && !writer->problem.empty()) {
        warned_ = true;
        std::cerr << "ostravel: " << writer->problem << "; the game goes on without recording\n";
    }
}

} // namespace Torv
