// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/encoder_thread.h"

namespace Torv {

// Encodes a clip on a worker thread while the caller prepares the next picture. add fills a
// bounded queue, work empties it in order and calls the encoder with the mutex released, and used
// pixel buffers come back through spare. Both sides wait on one condition variable, so changes are
// announced to all and each waiter tests its own condition. What the encoder throws is kept and
// thrown again by add or finish. finish belongs after the last add.
EncoderThread::EncoderThread(std::unique_ptr<ClipEncoder> encoder) : encoder_(std::move(encoder)) {
    worker_ = std::thread([this] { work(); });
}

EncoderThread::~EncoderThread() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void EncoderThread::rethrow() {
    if (error_) {
        std::rethrow_exception(error_);
    }
}

std::vector<std::uint8_t> EncoderThread::spare() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (spares_.empty()) {
        return {};
    }
    std::vector<std::uint8_t> buffer = std::move(spares_.back());
    spares_.pop_back();
    return buffer;
}

void EncoderThread::add(Picture picture, std::vector<float> sound) {
    std::unique_lock<std::mutex> lock(mutex_);
    // An error ends the wait too, since the worker has then left its loop and would never make
    // room.
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || error_; });
    rethrow();
    waiting_.push_back(Item{std::move(picture), std::move(sound)});
    lock.unlock();
    changed_.notify_all();
}

void EncoderThread::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    ending_ = true;
    lock.unlock();
    changed_.notify_all();
    lock.lock();
    changed_.wait(lock, [this] { return done_; });
    rethrow();
}

void EncoderThread::work() {
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || ending_ || !waiting_.empty(); });
        // Tested before the queue, so that stopping drops what still waits. Leaving the loop
        // destroys `lock`, which frees the mutex for the block after it.
        if (stopping_) {
            break;
        }
        if (waiting_.empty()) {
            // Ending, and all encoded.
            lock.unlock();
            try {
                encoder_->finish();
            } catch (...) {
                lock.lock();
                error_ = std::current_exception();
                lock.unlock();
            }
            lock.lock();
            break;
        }
        Item item = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        changed_.notify_all();
        try {
            const Picture& picture = item.picture;
            encoder_->addPicture(picture.pixels.data(), picture.width, picture.height, picture.layout);
            if (!item.sound.empty()) {
                encoder_->addSound(item.sound.data(), item.sound.size() / 2);
            }
            // `lock` was released for the encoding, so the mutex is taken afresh. If the push
            // throws, this guard is gone before the handler locks again.
            const std::lock_guard<std::mutex> again(mutex_);
            if (spares_.size() < kMostWaiting + 1) {
                spares_.push_back(std::move(item.picture.pixels));
            }
        } catch (...) {
            lock.lock();
            error_ = std::current_exception();
            break;
        }
    }
    // Whoever waits learns that it is over.
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
}

} // namespace Torv
