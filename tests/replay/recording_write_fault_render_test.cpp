// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A recording that can be written no further, whether at a game's first line or in
// the middle of a frame's, is told once on standard error, naming the file and why,
// and the games play on to the end of their script. The file may grow no further than
// a limit of the process (RLIMIT_FSIZE), so the write fails at the very byte chosen.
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
#include "window/lighting_shader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <sstream>

namespace {

using namespace Torv;

// Files this process writes may hold at most `bytes` while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // A write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    bool ok = false;

private:
    rlimit before_{};
};

class StandardErrorKept {
public:
    StandardErrorKept() : before_(std::cerr.rdbuf(text.rdbuf())) {}
    ~StandardErrorKept() { std::cerr.rdbuf(before_); }
    std::ostringstream text;

private:
    std::streambuf* before_;
};

TEST(RecordingWriteFault, TheLineTheRecordingStopsAtIsToldOnceAndTheGamesGoOn) {
    GameWindow window(embeddedResources(), WindowUse::Tool);
    TextStore texts;
    LightingShader shader;
    window.light(shader, texts);
    TextureStore textures;
    SoundStore sounds;
    Torv::Test::TempDir dir;
    std::ostringstream out;
    const std::size_t header = ("ostravel-recording 2\nversion " + versionText() + "\n").size();

    struct Case {
        const char* what;
        std::size_t framesBytes; // what the file may hold past its first game's line
    };
    const std::vector<Case> cases = {
        {"at the first game's line", 0},
        {"inside a frame's line", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string told, lastState;
        bool finished = false;
        Random random;
        // The ids the first game starts from are what the games before in this process left.
        const RunCounters start = RunCounters::of(random);
        const std::size_t bytes =
            header +
            (c.framesBytes == 0
                 ? 0
                 : gameLine(1, {start.random, start.nextDemonId, start.nextExplosionId}).size() + 1 + c.framesBytes);
        const std::string path = dir.path() + "/" + std::to_string(bytes) + ".rec";
        {
            window.create(sf::VideoMode(320, 200, 32), "Ostravel", sf::Style::Titlebar, gameContextSettings());
            ScriptDriver script(window, parseScript("hold 40 right\nhold 1 giveup\nwait 400\n"), dir.path(), out);
            FileSizeLimit limit(bytes);
            ASSERT_TRUE(limit.ok);
            StandardErrorKept err;
            RecordingWriter writer(path, versionText());
            RecordingDriver recorder(script, &writer);
            playGames(window, GameServices{textures, sounds, texts, &shader, random}, recorder);
            told = err.text.str();
            finished = script.finished;
            lastState = recorder.lastState;
        }
        EXPECT_EQ(told, "ostravel: cannot write the recording " + path +
                            ": File too large; the game goes on without recording\n");
        EXPECT_TRUE(finished) << "the games stopped before the end of their script";
        // Past the end card, into the next game.
        EXPECT_EQ(lastState.rfind("state game=2 ", 0), 0u) << lastState;
        EXPECT_EQ(Torv::Test::readText(path).size(), bytes);
    }
}

} // namespace
