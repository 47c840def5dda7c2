// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/planned_frame.h"

#include "script/replay_script.h"

#include <stdexcept>

namespace Torv {

namespace {

class PlannedHost : public FrameHost {
public:
    PlannedHost(const Game& game, ActionFlags flags) : game_(game), flags_(flags) {}
    ActionFlags readInput() override { return flags_; }
    // The script's clock: the game's frames so far, this one counted.
    sf::Time elapsed(const sf::Clock&) override { return scriptedTime(game_.frames); }
    sf::RenderTarget& target() override { throw std::logic_error("a planned frame is not drawn"); }
    void display() override {}
    bool drawsPicture() const override { return false; }

private:
    const Game& game_;
    ActionFlags flags_;
};

} // namespace

void playPlannedFrame(Game& game, ActionFlags flags) {
    PlannedHost host(game, flags);
    game.frame(host);
}

} // namespace Torv
