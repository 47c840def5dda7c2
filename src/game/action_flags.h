// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The actions held in one frame, rebuilt from the keyboard and pad every frame.
#include <cstdint>

namespace Torv {

using ActionFlags = std::uint32_t;

namespace Action {
constexpr ActionFlags MoveLeft = 0x20;
constexpr ActionFlags MoveRight = 0x40;
constexpr ActionFlags MoveUp = 0x80;
constexpr ActionFlags MoveDown = 0x100;
constexpr ActionFlags CastFire = 0x200;
constexpr ActionFlags CastWater = 0x400;
constexpr ActionFlags GiveUp = 0x800;
constexpr ActionFlags CastStone = 0x1000;
} // namespace Action

} // namespace Torv
