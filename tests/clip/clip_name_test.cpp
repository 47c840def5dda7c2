// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the viewer's clips: after the run, the game and the start, from a name
// that may be anyone's, and never one that is taken.
#include "clip/clip_name.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Torv;

TEST(ClipName, AfterTheRunTheGameAndTheStart) {
    struct Case {
        std::string recording;
        int game;
        sf::Time start;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"/home/a/.local/state/ostravel/recordings/2026-12-17_14-03-05.ostravel-recording", 3, sf::seconds(65.4f),
         "ostravel-2026-12-17_14-03-05-game3-1m05s.mp4"},
        {"2026-12-17_14-03-05-2.ostravel-recording", 1, sf::Time::Zero,
         "ostravel-2026-12-17_14-03-05-2-game1-0m00s.mp4"},
        // Any other recording by its own stem.
        {"/tmp/best run.rec", 12, sf::seconds(600.f), "best_run-game12-10m00s.mp4"},
        {"r\x1b[31m\xc3\xa9.rec", 1, sf::seconds(1.f), "r__31m__-game1-0m01s.mp4"},
        {"-x.rec", 1, sf::Time::Zero, "ostravel--x-game1-0m00s.mp4"},
        {".rec", 1, sf::Time::Zero, "ostravel-.rec-game1-0m00s.mp4"},
        {std::string(300, 'a') + ".rec", 2, sf::Time::Zero, std::string(100, 'a') + "-game2-0m00s.mp4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clipName(c.recording, c.game, c.start), c.name) << c.recording;
    }
}

TEST(ClipName, AFreeNameIsTakenBesideTheTakenOnes) {
    std::set<std::string> taken;
    const auto isTaken = [&taken](const std::string& path) { return taken.count(path) > 0; };
    EXPECT_EQ(freeClipPath("/v", "a-game1-0m00s.mp4", isTaken), "/v/a-game1-0m00s.mp4");
    taken = {"/v/a-game1-0m00s.mp4", "/v/a-game1-0m00s-2.mp4"};
    EXPECT_EQ(freeClipPath("/v", "a-game1-0m00s.mp4", isTaken), "/v/a-game1-0m00s-3.mp4");
    EXPECT_EQ(freeClipPath("/v", "a.mp4", [](const std::string&) { return true; }), "");
}

} // namespace
