// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/viewer_clips.h"

#include "clip/clip_error.h"
#include "clip/clip_file.h"
#include "clip/clip_name.h"
#include "files/make_folders.h"
#include "platform/quoted_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace Torv {

namespace {

// The path as the corner line shows it: the home folder as "~".
std::string shortPath(const std::string& path) {
    // Only an absolute HOME is used. The slash added to it keeps "/home/ab/x" from matching a home
    // of "/home/a", and a home of "/" gives "//", which is left out below.
    const char* home = std::getenv("HOME");
    const std::string prefix = home && home[0] == '/' ? std::string(home) + "/" : std::string();
    if (!prefix.empty() && prefix != "//" && path.compare(0, prefix.size(), prefix) == 0) {
        return quotedText("~/" + path.substr(prefix.size()), kPathQuoteLength);
    }
    return quotedText(path, kPathQuoteLength);
}

} // namespace

ViewerClips::ViewerClips(const Recording& recording, std::string recordingPath, const GameServices& services,
                         const ResourceTable& resources, const ClipSound& sound, bool scaled, std::string folder,
                         std::ostream& said)
    : recording_(recording), recordingPath_(std::move(recordingPath)), services_(services), resources_(resources),
      sound_(sound), scaled_(scaled), folder_(std::move(folder)), said_(said) {}

ViewerClips::~ViewerClips() {
    stop();
}

sf::Vector2u ViewerClips::clipSize(sf::Vector2u windowSize) {
    // An odd side loses one pixel, so 1281 becomes 1280. The limits are applied after that, so the
    // result is even only as long as the limits themselves are.
    const auto even = [](unsigned side, unsigned least, unsigned most) {
        return std::clamp(side - side % 2, least, most);
    };
    return {even(windowSize.x, ClipExport::kSmallestWidth, ClipExport::kLargestWidth),
            even(windowSize.y, ClipExport::kSmallestHeight, ClipExport::kLargestHeight)};
}

void ViewerClips::start(const ClipSpan& span, sf::Vector2u windowSize) {
    // A new request takes the place of a clip still being made. It also leaves clip_ empty, so
    // that each early return below shows its message through line().
    stop();
    if (folder_.empty()) {
        line_ = "no videos folder: HOME is not set";
        return;
    }
    const std::string problem = makeFolders(folder_);
    if (!problem.empty()) {
        line_ = problem;
        return;
    }
    // Games count from 1 in the span, and the one named must be in the recording, as it is used as
    // an index here.
    const std::vector<RecordedFrame>& frames = recording_.games[static_cast<std::size_t>(span.game - 1)].frames;
    const auto timeOf = [&frames](int frame) {
        // Frames count from 1 as well and are held within the game: of 300 frames, 0 gives the
        // first and 900 the last. The test for an empty game must stay ahead of the calls, because
        // clamp needs an upper limit of at least 1.
        return frames[static_cast<std::size_t>(std::clamp(frame, 1, static_cast<int>(frames.size())) - 1)].elapsed;
    };
    if (frames.empty()) {
        line_ = "game " + std::to_string(span.game) + " holds no frame to make a clip of";
        return;
    }
    ClipRequest request;
    request.game = span.game;
    request.size = clipSize(windowSize);
    // An end the span leaves open stays unset in the request; for the name, a missing start counts
    // as zero.
    if (span.first) {
        request.from = timeOf(*span.first);
    }
    if (span.last) {
        request.to = timeOf(*span.last);
    }
    request.path = freeClipPath(folder_, clipName(recordingPath_, span.game, request.from.value_or(sf::Time::Zero)),
                                clipNameTaken);
    if (request.path.empty()) {
        line_ = "no free name for a clip in " + quotedText(folder_, kPathQuoteLength);
        return;
    }
    try {
        clip_ = std::make_unique<ClipExport>(recording_, quotedText(recordingPath_, kPathQuoteLength), services_,
                                             resources_, request, sound_, scaled_);
    } catch (const std::exception& error) {
        line_ = error.what();
        std::cerr << "ostravel: " << line_ << '\n';
        return;
    }
    // While the clip is made, line() gives its progress. Clearing the old message here keeps it
    // from coming back if the clip is stopped.
    line_.clear();
}

void ViewerClips::work(sf::Time budget) {
    if (!clip_) {
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(budget.asMicroseconds());
    try {
        // At least one step is taken even on a budget of zero, so the clip always moves on. The
        // clock is read between steps, so a long step can run past the budget.
        do {
            // False means the clip is complete. Its path, size and length are read before the
            // reset, which destroys the export that holds them.
            if (!clip_->step()) {
                const std::string where = quotedText(clip_->path(), kPathQuoteLength);
                char size[32];
                // Megabytes of a million bytes: 12345678 reads "12.3 MB".
                std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(clip_->bytes()) / 1e6);
                said_ << "ostravel: wrote " << where << " (" << clipClock(clip_->length()) << ", " << size << ")\n"
                      << std::flush;
                line_ = "wrote " + shortPath(clip_->path());
                clip_.reset();
                return;
            }
        } while (std::chrono::steady_clock::now() < until);
    } catch (const std::exception& error) {
        // An asset that failed to load, say: the part written goes with the clip.
        clip_.reset();
        line_ = error.what();
        std::cerr << "ostravel: " << line_ << '\n';
    }
}

std::string ViewerClips::line() const {
    if (!clip_) {
        return line_;
    }
    // At least 1, to keep the division below from a zero divisor. The percentage rounds down: 45
    // of 200 pictures read 22%.
    const int planned = std::max(1, clip_->picturesPlanned());
    return "making a clip  " + std::to_string(clip_->picturesDone() * 100 / planned) + "%";
}

void ViewerClips::stop() {
    if (clip_) {
        // line_ is left alone. It has been empty since start() made this clip, so line() says
        // nothing after a stop.
        clip_->cancel();
        clip_.reset();
    }
}

} // namespace Torv
