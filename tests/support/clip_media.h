// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A video file opened with FFmpeg's libraries, as a player's video player would: its
// streams, size, pictures and length, one picture as an image, and how loud its sound
// is through time. The clip tests check what the exporter wrote with it.
#include <SFML/Graphics/Image.hpp>

#include <string>
#include <vector>

namespace Torv::Test {

struct ClipFacts {
    std::string problem; // empty when the file was read to its end
    int videoStreams = 0;
    int audioStreams = 0;
    std::string videoCodec; // "h264", "vp9"
    std::string audioCodec; // "aac", "opus"
    unsigned width = 0;
    unsigned height = 0;
    int pictures = 0;        // decoded
    double duration = 0;     // the container's, in seconds
    sf::Image picture;       // the picture asked for, as RGBA
    std::vector<float> loud; // the sound's RMS over each 1/60 s, from 0 to 1
};

// Decodes all of `path`, keeping picture number `keep` (from 0).
ClipFacts readClip(const std::string& path, int keep = 0);

// The text of a made-up recording of one game of `frames` frames at 60 a second in the
// first world: the hero walks to and fro about the start for a second, then down into
// the demons below it, the first of whom hits him at frame kFirstHit, with its sound.
// With `wrongCheck` above 0, a check after that frame that no game matches.
std::string madeUpRun(int frames, int wrongCheck = 0);
constexpr int kFirstHit = 121;

// The peak signal-to-noise ratio of `a` against `b` (the same size) in dB; 99 when equal.
double psnr(const sf::Image& a, const sf::Image& b);

} // namespace Torv::Test
