// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the clips the viewer makes: after the run, the game and where the clip
// starts in it ("ostravel-2026-12-17_14-03-05-game3-1m05s.mp4" for a kept run, the
// file's own stem for any other recording), in a folder of the player's, never a name
// that is taken.
#include <SFML/System/Time.hpp>

#include <functional>
#include <string>

namespace Torv {

// The name, without a folder, of a clip of game `game` of the recording at
// `recordingPath` from game time `start`. Only letters, digits, '.', '-' and '_' of the
// recording's name are kept (others read '_'), and at most 100 of them.
std::string clipName(const std::string& recordingPath, int game, sf::Time start);

// `folder`/`name`, or with "-2", "-3" ... before its ending where `taken` says the name
// is; empty when a thousand are.
std::string freeClipPath(const std::string& folder, const std::string& name,
                         const std::function<bool(const std::string&)>& taken);

} // namespace Torv
