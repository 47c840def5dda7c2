// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/clip_mixer.h"

#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "clip/clip_encoder.h"

#include <algorithm>
#include <cmath>

namespace Torv {

namespace {

// Builds a clip's sound one picture at a time by adding the looping music and the sounding voices
// into one stereo float buffer, which is then clipped. startMusic opens the track and sets its
// position, play puts a voice at frame 0, and nextPicture moves music and voices on by one
// picture's worth of frames. A call to play must therefore come before the nextPicture its sound
// belongs to. The buffer is reused, so the reference nextPicture returns holds that picture only
// until the next call.
constexpr std::size_t kFramesPerPicture = ClipEncoder::kSoundRate / ClipEncoder::kFramesPerSecond;
// Brings 16-bit samples into -1 to just under 1: -32768 gives -1 and 16384 gives 0.5.
constexpr float kFullScale = 32768.f;

} // namespace

ClipMixer::ClipMixer(SoundStore& sounds, int soundVolume, int musicVolume)
    : sounds_(sounds), soundGain_(static_cast<float>(soundVolume) / 100.f),
      musicGain_(static_cast<float>(musicVolume) / 100.f), mixed_(2 * kFramesPerPicture) {}

void ClipMixer::startMusic(const ResourceTable& table, sf::Time at) {
    const ResourceBytes bytes = peekResource(table, Res::kMusic);
    if (!bytes.data || !music_.openFromMemory(bytes.data, bytes.size) || music_.getChannelCount() == 0 ||
        music_.getChannelCount() > 2 || music_.getSampleRate() == 0) {
        // The game plays on without a track it cannot open; so does the clip.
        return;
    }
    musicOpen_ = true;
    const sf::Time length = music_.getDuration();
    if (length > sf::Time::Zero) {
        // The clip may start after the track has gone round, so the remainder is taken: 250 s into
        // a 100 s track is 50 s. The test above keeps the divisor from being zero.
        music_.seek(sf::microseconds(at.asMicroseconds() % length.asMicroseconds()));
    }
}

void ClipMixer::play(ResourceId id) {
    const auto buffer = sounds_.buffers.find(id);
    if (buffer == sounds_.buffers.end() || buffer->second.getSampleCount() == 0) {
        return;
    }
    // Replaces a voice already held under this id, which is how a sound restarts instead of
    // doubling. The voice points into the store's buffer, which must stay in place until the voice
    // ends.
    voices_[id] = Voice{&buffer->second, 0.0};
}

void ClipMixer::mixMusic(std::size_t frames) {
    const unsigned channels = music_.getChannelCount();
    // A track at another rate is stepped through nearest-sample; the game's is 44.1 kHz.
    const double step = static_cast<double>(music_.getSampleRate()) / ClipEncoder::kSoundRate;
    // Rounded up so that the last output frame has a source frame: at half the output rate, 5
    // frames need 2.5 and so read 3.
    const std::size_t wanted = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * step));
    musicChunk_.resize(wanted * channels);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t read = music_.read(musicChunk_.data() + got * channels, (wanted - got) * channels);
        if (read == 0) {
            // Without this way out, a track that gives nothing even from its start would be
            // rewound and read for ever.
            if (got == 0 && music_.getSampleOffset() == 0) {
                musicOpen_ = false; // an empty track
                return;
            }
            music_.seek(0); // it loops
            continue;
        }
        got += read / channels;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = std::min(wanted - 1, static_cast<std::size_t>(static_cast<double>(i) * step));
        const float left = musicChunk_[at * channels] / kFullScale;
        // With one channel this is the same sample as the left, so mono goes to both sides.
        const float right = musicChunk_[at * channels + channels - 1] / kFullScale;
        mixed_[2 * i] += left * musicGain_;
        mixed_[2 * i + 1] += right * musicGain_;
    }
}

const std::vector<float>& ClipMixer::nextPicture() {
    std::fill(mixed_.begin(), mixed_.end(), 0.f);
    if (musicOpen_ && musicGain_ > 0.f) {
        mixMusic(kFramesPerPicture);
    }
    for (auto voice = voices_.begin(); voice != voices_.end();) {
        const sf::SoundBuffer& buffer = *voice->second.buffer;
        const unsigned channels = buffer.getChannelCount();
        const std::size_t length = buffer.getSampleCount() / channels;
        const double step = static_cast<double>(buffer.getSampleRate()) / ClipEncoder::kSoundRate;
        const sf::Int16* samples = buffer.getSamples();
        // A reference, so the position, with its fraction of a frame, carries over to the next
        // picture.
        double& at = voice->second.at;
        for (std::size_t i = 0; i < kFramesPerPicture && static_cast<std::size_t>(at) < length; ++i, at += step) {
            const std::size_t frame = static_cast<std::size_t>(at);
            mixed_[2 * i] += samples[frame * channels] / kFullScale * soundGain_;
            mixed_[2 * i + 1] += samples[frame * channels + channels - 1] / kFullScale * soundGain_;
        }
        voice = static_cast<std::size_t>(at) >= length ? voices_.erase(voice) : std::next(voice);
    }
    for (float& sample : mixed_) {
        // As the sound card would: what passes full scale is clipped.
        sample = std::clamp(sample, -1.f, 1.f);
        loudest = std::max(loudest, std::fabs(sample));
    }
    return mixed_;
}

} // namespace Torv
