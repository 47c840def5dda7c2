// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a game's frame its recorded input and time, and the target to draw on if any.
// Whoever plays the frame shows the picture itself: nothing is displayed here.
#include "game/game.h"
#include "recording/recording.h"

namespace Torv {

class RecordedFrameHost : public FrameHost {
public:
    // Without a target the frame runs every rule but draws nothing and is not heard;
    // with one, it is heard when `audible`.
    explicit RecordedFrameHost(const RecordedFrame& frame, sf::RenderTarget* target = nullptr, bool audible = false)
        : frame_(frame), target_(target), audible_(audible) {}
    ActionFlags readInput() override { return frame_.flags; }
    sf::Time elapsed(const sf::Clock&) override { return frame_.elapsed; }
    sf::RenderTarget& target() override;
    void display() override {}
    bool drawsPicture() const override { return target_ != nullptr; }
    bool heard() const override { return target_ != nullptr && audible_; }

private:
    const RecordedFrame& frame_;
    sf::RenderTarget* target_;
    const bool audible_;
};

} // namespace Torv
