// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clips the viewer's E key makes (WatchClips): a ClipExport of the part asked for,
// at the window's size, into the player's videos folder (made if missing) under a name
// of its own (clip_name.h), stepped a slice at a time between the viewer's pictures on
// the viewer's own thread and OpenGL context. Stopped or dropped, it leaves nothing.
#include "clip/clip_export.h"
#include "viewer/watch_clips.h"

#include <memory>
#include <ostream>
#include <string>

namespace Torv {

class ViewerClips : public WatchClips {
public:
    // `recordingPath` names the clips; `folder` is where they go (videosFolder()).
    // Each one made is said on `said` too, as --export says it.
    ViewerClips(const Recording& recording, std::string recordingPath, const GameServices& services,
                const ResourceTable& resources, const ClipSound& sound, bool scaled, std::string folder,
                std::ostream& said);
    ~ViewerClips() override;

    void start(const ClipSpan& span, sf::Vector2u windowSize) override;
    void work(sf::Time budget) override;
    bool busy() const override { return clip_ != nullptr; }
    std::string line() const override;
    void stop() override;

    // The size a clip of a window of `windowSize` is made at: even sides, within the
    // sizes a clip can have.
    static sf::Vector2u clipSize(sf::Vector2u windowSize);

private:
    const Recording& recording_;
    const std::string recordingPath_;
    GameServices services_;
    const ResourceTable& resources_;
    const ClipSound sound_;
    const bool scaled_;
    const std::string folder_;
    std::ostream& said_;
    std::unique_ptr<ClipExport> clip_;
    std::string line_;
};

} // namespace Torv
