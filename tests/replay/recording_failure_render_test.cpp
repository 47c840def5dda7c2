// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A recording that cannot be written on (the disk fills) stops where it stops, the
// player is told once, and the game plays on: whether the write that fails is a
// frame's line, the check of a game's last frame or the line where a game begins.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game_version.h"
#include "game/run_counters.h"
#include "recording/recording.h"
#include "replay/recording_driver.h"
#include "script/replay_script.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "window/game_window.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <regex>
#include <sstream>

namespace {

using namespace Torv;

// Lets files grow to `bytes` only (writes past it fail as on a full disk) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit{bytes, previous_.rlim_max};
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    bool ok() const { return ok_; }

private:
    void (*previousSignal_)(int);
    rlimit previous_{};
    bool ok_ = false;
};

std::string line(const std::string& text) {
    return text + "\n";
}

// The text with every check's digest written as DIGEST, which is as long.
std::string digestsHidden(const std::string& text) {
    return std::regex_replace(text, std::regex("check [0-9a-f]{16}"), "check DIGEST0123456789");
}

TEST(RecordingFailure, AFailedWriteWarnsOnceAndTheGamePlaysOn) {
    const std::string header = line("ostravel-recording 2") + line("version " + versionText());
    // The ids the first game starts from are what the games of this process left.
    const std::string game1 = "GAME1";
    const std::string check = line("check DIGEST0123456789");
    const std::string giveUp = line(frameLine(Action::GiveUp, scriptedTime(1)));
    const std::string givenUp = line(endLine(1, RecordedEnd{GameEnding::GaveUp, scriptedTime(1), 1, 0, 0}));
    const std::string walk1 = line(frameLine(Action::MoveRight, scriptedTime(1)));
    const std::string walk2 = line(frameLine(Action::MoveRight, scriptedTime(2)));
    struct Case {
        std::string what;
        std::string script;
        std::string fits; // what the file holds when the disk is full
        std::string endState;
    };
    const std::vector<Case> cases = {
        {"the first game's line", "hold 3 right\n", header, "state game=1 frame=3 "},
        {"a frame's line", "hold 3 right\n", header + game1 + walk1 + walk2.substr(0, 3), "state game=1 frame=3 "},
        // Giving up ends game 1 in its first frame; its end card plays, then game 2.
        {"the check of a game's last frame", "hold 1 giveup\nwait 400\n", header + game1 + giveUp,
         "state game=2 frame="},
        {"the end line of a game", "hold 1 giveup\nwait 400\n", header + game1 + giveUp + check, "state game=2 frame="},
        {"the next game's line", "hold 1 giveup\nwait 400\n", header + game1 + giveUp + check + givenUp,
         "state game=2 frame="},
    };

    GameWindow window(embeddedResources(), WindowUse::Tool);
    TextStore texts;
    TextureStore textures;
    SoundStore sounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Torv::Test::TempDir dir;
        const std::string path = dir.path() + "/run.rec";
        window.create(sf::VideoMode(320, 200, 32), "Ostravel", sf::Style::Titlebar);
        std::ostringstream states;
        ScriptDriver script(window, parseScript(c.script), dir.path(), states);
        std::ostringstream warnings;
        std::streambuf* const standardError = std::cerr.rdbuf(warnings.rdbuf());
        Random random;
        const RunCounters start = RunCounters::of(random);
        const std::string fits = std::regex_replace(
            c.fits, std::regex(game1),
            line(gameLine(1, RecordedStart{start.random, start.nextDemonId, start.nextExplosionId})));
        {
            RecordingWriter writer(path, versionText());
            const FileSizeLimit full(fits.size());
            ASSERT_TRUE(full.ok());
            RecordingDriver recorder(script, &writer);
            playGames(window, GameServices{textures, sounds, texts, nullptr, random}, recorder);
        }
        std::cerr.rdbuf(standardError);

        EXPECT_TRUE(script.finished) << "the game stopped with the recording";
        EXPECT_EQ(Torv::Test::lastLine(states.str()).rfind(c.endState, 0), 0u) << states.str();
        const std::string kept = Torv::Test::readText(path);
        EXPECT_EQ(digestsHidden(kept), fits);
        EXPECT_NO_THROW(parseRecording(kept)) << "what the full disk kept still replays";
        const std::string told = warnings.str();
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_EQ(told.rfind("ostravel: cannot write the recording " + path +
                                 ": File too large; the game goes on "
                                 "without recording\n",
                             0),
                  0u)
            << told;
    }
}

} // namespace
