// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clip made from the viewer, a few pictures at a time between the viewer's own
// frames of the same run: the viewer's game goes exactly as it goes alone (the clip's
// demons and hit effects take no ids from it, which the recording's checks would see),
// and the clip holds its frames with their sound though the viewer's sounds are
// silenced, as when it plays fast. A clip that begins late in a game reaches its first
// frame a few frames a step, so the viewer answers meanwhile.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "clip/clip_export.h"
#include "clip/viewer_clips.h"
#include "game/game_digest.h"
#include "game/state_line.h"
#include "recording/recording.h"
#include "render/scene_target.h"
#include "support/clip_media.h"
#include "support/processes.h"
#include "viewer/watched_run.h"
#include "window/lighting_shader.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace support = Torv::Test;

namespace {

constexpr int kFrames = 300;
// E is pressed on the viewer's frame kStart, for a clip of frames ahead of it: the
// clip's run spawns demons before the viewer's reaches them.
constexpr int kStart = 2;
constexpr int kFirst = 100, kLast = 290;

// The made-up run written down and read back, and the stores a game is built from.
class ViewerClips : public ::testing::Test {
protected:
    support::TempDir dir;
    const std::string path = dir.path() + "/run.rec";
    // Written before the recording below reads it: members start in this order.
    const bool written_ = static_cast<bool>(std::ofstream(path) << support::madeUpRun(kFrames));
    const Torv::Recording recording = Torv::readRecordingFile(path);
    Torv::TextureStore textures;
    Torv::SoundStore sounds;
    Torv::TextStore texts;
};

TEST_F(ViewerClips, TheViewersRunGoesOnAsAloneWhileAClipIsMadeBesideIt) {
    Torv::LightingShader shader;
    shader.load(texts.loadText(Torv::Res::kVertexShader), texts.loadText(Torv::Res::kFragmentShader));
    const Torv::GameServices services{textures, sounds, texts, &shader};
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(640, 400));
    screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    Torv::SceneTarget scene(screen, true);

    const auto play = [&](Torv::ViewerClips* clips) {
        std::vector<std::string> states;
        Torv::WatchedRun run(recording, services);
        run.startGame(1);
        for (int frame = 1; frame <= kFrames; ++frame) {
            if (frame == kStart && clips) {
                clips->start(Torv::ClipSpan{1, kFirst, kLast}, {641, 401});
            }
            run.step(&scene.target());
            states.push_back(Torv::stateLine(run.game(), 1) +
                             " digest=" + std::to_string(Torv::gameDigest(run.game())));
            if (clips) {
                clips->work(sf::microseconds(1));
            }
        }
        return states;
    };
    sounds.silenced = true;
    const std::vector<std::string> alone = play(nullptr);
    std::ostringstream said;
    Torv::ViewerClips clips(recording, path, services, Torv::embeddedResources(), Torv::ClipSound{false, 100, 0}, true,
                            dir.path() + "/videos", said);
    std::vector<std::string> beside;
    ASSERT_NO_THROW(beside = play(&clips)) << said.str();
    ASSERT_EQ(beside.size(), alone.size());
    const auto parted = std::mismatch(beside.begin(), beside.end(), alone.begin());
    EXPECT_TRUE(parted.first == beside.end()) << "beside a clip:\n" << *parted.first << "\nalone:\n" << *parted.second;
    EXPECT_TRUE(sounds.silenced);
    EXPECT_EQ(sounds.heard, nullptr);

    while (clips.busy()) {
        clips.work(sf::milliseconds(50));
    }
    std::smatch wrote;
    const std::string text = said.str();
    ASSERT_TRUE(std::regex_search(text, wrote, std::regex("wrote (.+) \\(0:03, "))) << text << clips.line();
    EXPECT_EQ(wrote[1].str(), dir.path() + "/videos/run-game1-0m01s.mp4");
    const support::ClipFacts clip = support::readClip(wrote[1]);
    ASSERT_EQ(clip.problem, "");
    // The window's size taken even.
    EXPECT_EQ(clip.width, 640u);
    EXPECT_EQ(clip.height, 400u);
    EXPECT_NEAR(clip.pictures, kLast - kFirst + 1, 1);
    const std::size_t hit = support::kFirstHit - kFirst;
    ASSERT_GT(clip.loud.size(), hit + 10);
    EXPECT_GT(
        *std::max_element(clip.loud.begin() + static_cast<long>(hit), clip.loud.begin() + static_cast<long>(hit) + 10),
        0.02f);
}

TEST_F(ViewerClips, AClipThatBeginsLateReachesItsFirstFrameAFewFramesAStep) {
    const Torv::GameServices services{textures, sounds, texts, nullptr};

    constexpr int kLate = 250;
    Torv::ClipRequest request;
    request.path = dir.path() + "/late.mp4";
    request.game = 1;
    request.from = recording.games[0].frames[kLate - 1].elapsed;
    request.size = {320, 200};
    Torv::ClipExport clip(recording, "run.rec", services, Torv::embeddedResources(), request,
                          Torv::ClipSound{true, 0, 0}, true);
    int steps = 0;
    int before = clip.frame();
    while (clip.picturesDone() == 0) {
        ASSERT_TRUE(clip.step());
        ++steps;
        ASSERT_LE(clip.frame() - before, Torv::ClipExport::kCatchUpFrames) << "step " << steps;
        before = clip.frame();
    }
    EXPECT_EQ(clip.frame(), kLate) << "the first picture is of the frame on screen at --from";
    EXPECT_GE(steps, (kLate - 1) / Torv::ClipExport::kCatchUpFrames);
    clip.cancel();
}

} // namespace
