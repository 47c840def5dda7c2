// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encodes a clip's pictures and sound with FFmpeg's libraries and writes them into a
// ClipFile: .mp4 as H.264 with AAC, .webm as VP9 with Opus, 60 pictures a second. The
// exporter hands it RGBA pictures of any size (scaled to the clip's) and stereo sound
// at kSoundRate; nothing is kept beyond the libraries' own queues.
#include "clip/clip_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Torv {

enum class ClipKind { Mp4, WebM };

// The kind a name's ending asks for (".mp4", ".webm", in any case), or none.
std::optional<ClipKind> clipKindOf(const std::string& path);

class ClipEncoder {
public:
    static constexpr int kFramesPerSecond = 60;
    // The rate of the sound handed over, the game's own; the encoder converts it.
    static constexpr int kSoundRate = 44100;

    // Without `withSound`, the clip has no sound stream. Throws ClipError when the
    // libraries lack an encoder or refuse the size.
    ClipEncoder(ClipFile& file, ClipKind kind, unsigned width, unsigned height, bool withSound);
    ~ClipEncoder();
    ClipEncoder(const ClipEncoder&) = delete;
    ClipEncoder& operator=(const ClipEncoder&) = delete;

    // How a picture's pixels lie: RGBA with the top row first, as an image holds them,
    // or BGRA with the bottom row first, as OpenGL reads them back.
    enum class Layout { RgbaFromTop, BgraFromBottom };
    // The next picture, `width` x `height` pixels.
    void addPicture(const std::uint8_t* pixels, unsigned width, unsigned height, Layout layout = Layout::RgbaFromTop);
    // The next `frames` stereo frames of sound (left, right), from -1 to 1.
    void addSound(const float* samples, std::size_t frames);
    // Drains the encoders and closes the container. Throws ClipError on a failure.
    void finish();

    std::int64_t pictures() const;

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

} // namespace Torv
