// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel --export as a player runs it, on a made-up recording of a game where a demon
// hits the hero, to .mp4 and to .webm at 640x400 from 0:01 to its end: each file,
// opened with FFmpeg's libraries, holds one video and one sound stream of the kinds its
// ending asks for, at the size asked, with a picture for each frame of the stretch at
// 60 a second and that length; the sound is silent until the hit (the music turned
// down in the player's settings) and heard from its frame on; and a picture is the
// viewer's picture of the same frame. Muted, the clip has no sound stream.
// (At 640x400 each pixel of the scene is 2x2 pixels of the video, as in any window
// from that size up, so the video's colour, kept at half the size, loses nothing.)
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "recording/recording.h"
#include "render/scene_target.h"
#include "support/clip_media.h"
#include "support/images.h"
#include "support/processes.h"
#include "support/test_paths.h"
#include "viewer/watched_run.h"
#include "window/lighting_shader.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <filesystem>
#include <fstream>

namespace support = Torv::Test;

namespace {

constexpr int kFrames = 150;
constexpr unsigned kWidth = 640, kHeight = 400;
// --from 0:01: the frame on screen at 1 s, the latest not past it.
constexpr int kFirst = 60;

struct Case {
    const char* ending;
    const char* videoCodec;
    const char* audioCodec;
};

class ClipExport : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        recording_ = dir_.path() + "/run.rec";
        std::ofstream(recording_) << support::madeUpRun(kFrames);
        std::filesystem::create_directories(config_.path() + "/ostravel");
    }

    support::CommandResult exportClip(const std::string& out, const std::string& settings) {
        std::ofstream(config_.path() + "/ostravel/settings.ini") << settings;
        return support::runCommand("XDG_CONFIG_HOME=" + support::shellQuote(config_.path()) + " " +
                                   support::shellQuote(support::binDir() + "/ostravel") + " --export " +
                                   support::shellQuote(out) + " " + support::shellQuote(recording_) +
                                   " --game 1 --from 0:01 --size 640x400 2>&1");
    }

    // The viewer's picture of `frame`: its model drawn on a target of the clip's size.
    sf::Image viewerPicture(int frame) {
        Torv::TextureStore textures;
        Torv::SoundStore sounds;
        sounds.silenced = true;
        Torv::TextStore texts;
        Torv::LightingShader shader;
        shader.load(texts.loadText(Torv::Res::kVertexShader), texts.loadText(Torv::Res::kFragmentShader));
        const Torv::Recording recording = Torv::readRecordingFile(recording_);
        Torv::WatchedRun run(recording, Torv::GameServices{textures, sounds, texts, &shader});
        sf::RenderTexture screen;
        EXPECT_TRUE(screen.create(kWidth, kHeight));
        screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
        Torv::SceneTarget scene(screen, true);
        run.startGame(1);
        run.seek(frame, &scene.target());
        scene.display();
        return screen.getTexture().copyToImage();
    }

    support::TempDir dir_;
    support::TempDir config_;
    std::string recording_;
};

TEST_P(ClipExport, HoldsTheStretchAsTheViewerShowsItWithItsSound) {
    const Case& c = GetParam();
    const std::string out = dir_.path() + "/clip" + c.ending;
    const support::CommandResult result = exportClip(out, "music_volume = 0\nsound_volume = 100\n");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("wrote " + out + " (0:01, "), std::string::npos) << result.output;

    constexpr int kPictures = kFrames - kFirst + 1;
    constexpr int kKept = 50;
    const support::ClipFacts clip = support::readClip(out, kKept);
    ASSERT_EQ(clip.problem, "");
    EXPECT_EQ(clip.videoStreams, 1);
    EXPECT_EQ(clip.audioStreams, 1);
    EXPECT_EQ(clip.videoCodec, c.videoCodec);
    EXPECT_EQ(clip.audioCodec, c.audioCodec);
    EXPECT_EQ(clip.width, kWidth);
    EXPECT_EQ(clip.height, kHeight);
    EXPECT_NEAR(clip.pictures, kPictures, 1);
    EXPECT_NEAR(clip.duration, kPictures / 60.0, 0.05);

    // The hit is heard from its picture on, and nothing before it (the music is off).
    const std::size_t hit = support::kFirstHit - kFirst;
    ASSERT_GT(clip.loud.size(), hit + 10);
    for (std::size_t i = 0; i + 2 < hit; ++i) {
        EXPECT_LT(clip.loud[i], 0.002f) << "sound before the hit, at 1/60 s " << i;
    }
    float loudest = 0;
    for (std::size_t i = hit; i < hit + 10; ++i) {
        loudest = std::max(loudest, clip.loud[i]);
    }
    EXPECT_GT(loudest, 0.02f) << "the hit is not heard; the sound's " << clip.loud.size()
                              << " loudness values: " << ::testing::PrintToString(clip.loud);

    const sf::Image viewer = viewerPicture(kFirst + kKept);
    const double ratio = support::psnr(clip.picture, viewer);
    if (ratio < 35) {
        support::saveArtefact(clip.picture, std::string("clip") + c.ending + "-picture.png");
        support::saveArtefact(viewer, std::string("clip") + c.ending + "-viewer.png");
    }
    EXPECT_GE(ratio, 35) << "PSNR in dB of the clip's picture against the viewer's";
}

TEST_P(ClipExport, MutedHasNoSoundStream) {
    const std::string out = dir_.path() + "/muted" + GetParam().ending;
    const support::CommandResult result = exportClip(out, "muted = true\n");
    ASSERT_EQ(result.status, 0) << result.output;
    const support::ClipFacts clip = support::readClip(out);
    ASSERT_EQ(clip.problem, "");
    EXPECT_EQ(clip.videoStreams, 1);
    EXPECT_EQ(clip.audioStreams, 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, ClipExport,
                         ::testing::Values(Case{".mp4", "h264", "aac"}, Case{".webm", "vp9", "opus"}),
                         [](const auto& info) { return std::string(info.param.ending + 1); });

} // namespace
