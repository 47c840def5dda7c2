// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a clip's encoder on a thread of its own, so that the next picture is drawn
// while the last is encoded: on two cores that is most of the encoder's time. The
// pictures wait in a queue of a few at most, and the one drawing waits when it is
// full, so memory stays the same however long the clip. ClipExport hands it each
// picture with its sound.
#include "clip/clip_encoder.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Torv {

class EncoderThread {
public:
    static constexpr std::size_t kMostWaiting = 4;

    explicit EncoderThread(std::unique_ptr<ClipEncoder> encoder);
    // Stops at once, dropping what waits: the clip is not finished.
    ~EncoderThread();
    EncoderThread(const EncoderThread&) = delete;
    EncoderThread& operator=(const EncoderThread&) = delete;

    // A picture's pixels laid out as the encoder takes them.
    struct Picture {
        std::vector<std::uint8_t> pixels;
        unsigned width = 0;
        unsigned height = 0;
        ClipEncoder::Layout layout = ClipEncoder::Layout::RgbaFromTop;
    };

    // A buffer to read the next picture into: one the encoder is done with, so that
    // no picture takes fresh memory.
    std::vector<std::uint8_t> spare();
    // Queues a picture and the sound that goes with it (stereo frames), waiting while
    // the queue is full. Throws what the encoder threw, once it has.
    void add(Picture picture, std::vector<float> sound);
    // Encodes what waits and finishes the clip; throws what the encoder threw.
    void finish();

private:
    struct Item {
        Picture picture;
        std::vector<float> sound;
    };

    void work();
    void rethrow();

    std::unique_ptr<ClipEncoder> encoder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> waiting_;
    std::vector<std::vector<std::uint8_t>> spares_;
    bool ending_ = false;
    bool stopping_ = false;
    bool done_ = false;
    std::exception_ptr error_;
    std::thread worker_;
};

} // namespace Torv
