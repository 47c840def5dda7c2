// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A run recorded and played back reaches the same state in every frame of every
// game: what the recording holds is all that a frame takes from outside. Random
// scripts of held actions play the run, giving up now and then so several games
// (and the end cards between them) are recorded.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/game_version.h"
#include "recording/recording.h"
#include "replay/recording_driver.h"
#include "script/replay_script.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/x11_session.h"
#include "tools/shared/playback_driver.h"
#include "window/game_window.h"
#include "window/lighting_shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

using namespace Torv;

// Held actions drawn at random, in runs of a few to a hundred frames, with a give-up
// every few hundred frames.
std::vector<ScriptCommand> randomScript(unsigned seed, int frames) {
    std::mt19937 pick(seed);
    std::ostringstream text;
    int total = 0, sinceGiveUp = 0;
    while (total < frames) {
        const int length = static_cast<int>(pick() % 100) + 3;
        std::string line = "hold " + std::to_string(length);
        for (const char* name : {"left", "right", "up", "down"}) {
            if (pick() % 3 == 0) {
                line += std::string(" ") + name;
            }
        }
        for (const char* name : {"fire", "water", "stone"}) {
            if (pick() % 8 == 0) {
                line += std::string(" ") + name;
            }
        }
        text << (line.find_first_of("lrudfws", 5) == std::string::npos ? "wait " + std::to_string(length) : line)
             << '\n';
        total += length;
        sinceGiveUp += length;
        if (sinceGiveUp > 400) {
            text << "hold 1 giveup\n";
            sinceGiveUp = 0;
        }
    }
    return parseScript(text.str());
}

// Keeps the state as of every frame begun, each distinct state once (the end cards
// repeat the state their game ended in).
void note(std::vector<std::string>& states, const std::string& state) {
    if (!state.empty() && (states.empty() || states.back() != state)) {
        states.push_back(state);
    }
}

class NotingRecorder : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    void beginFrame(Game& game, int number) override {
        RecordingDriver::beginFrame(game, number);
        note(states, lastState);
    }
    std::vector<std::string> states;
};

class NotingPlayback : public PlaybackDriver {
public:
    using PlaybackDriver::PlaybackDriver;
    void beginFrame(Game& game, int number) override {
        PlaybackDriver::beginFrame(game, number);
        note(states, lastState);
    }
    std::vector<std::string> states;
};

TEST(RecordingRoundTrip, EveryFrameOfEveryGameReplaysToTheSameState) {
    GameWindow window(embeddedResources(), WindowUse::Tool);
    TextStore texts;
    LightingShader shader;
    window.light(shader, texts);
    TextureStore textures;
    SoundStore sounds;
    Torv::Test::TempDir dir;
    std::ostringstream out;

    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string path = dir.path() + "/run" + std::to_string(seed) + ".rec";
        std::vector<std::string> recorded;
        {
            // Each run starts its own random sequence where a run of the game starts.
            Random random;
            window.create(sf::VideoMode(320, 200, 32), "Ostravel", sf::Style::Titlebar, gameContextSettings());
            ScriptDriver script(window, randomScript(seed, 1100), dir.path(), out);
            RecordingWriter writer(path, versionText());
            NotingRecorder recorder(script, &writer);
            playGames(window, GameServices{textures, sounds, texts, &shader, random}, recorder);
            recorded = recorder.states;
        }
        const Recording recording = parseRecording(Torv::Test::readText(path));
        ASSERT_GE(recording.games.size(), 2u) << "the script should have given up at least once";

        Random random;
        window.create(sf::VideoMode(320, 200, 32), "Ostravel", sf::Style::Titlebar, gameContextSettings());
        NotingPlayback playback(window, recording, PlaybackOutput{dir.path(), 0, 0}, out);
        playGames(window, GameServices{textures, sounds, texts, &shader, random}, playback);
        EXPECT_TRUE(playback.finished);

        for (std::size_t i = 0; i < std::min(recorded.size(), playback.states.size()); ++i) {
            ASSERT_EQ(playback.states[i], recorded[i]) << "the replay went its own way here";
        }
        EXPECT_EQ(playback.states.size(), recorded.size());
    }
}

} // namespace
