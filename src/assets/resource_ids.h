// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers under which every embedded asset is filed. They match assets/ostravel.rc;
// the drawing code relies on each image keeping the pixel size noted here.
#include <cstdint>

namespace Torv {

using ResourceId = std::int32_t;

namespace Res {
constexpr ResourceId kVertexShader = 112;   // lighting shader, vertex stage (text)
constexpr ResourceId kFragmentShader = 113; // lighting shader, fragment stage (text)
constexpr ResourceId kFont = 114;           // HUD font (TrueType)
constexpr ResourceId kTitleCard = 116;      // 320x200
constexpr ResourceId kHeroFront = 117;      // 24x24
constexpr ResourceId kHitEffect = 119;      // 24x24 blue swirl
constexpr ResourceId kHitSound = 120;       // WAV
constexpr ResourceId kHealthFrame = 121;    // 80x14
constexpr ResourceId kHealthFill = 122;     // 80x14
constexpr ResourceId kDeathCard = 124;      // 320x200
constexpr ResourceId kVictoryCard = 125;    // 320x200
constexpr ResourceId kMusic = 126;          // Ogg Vorbis
constexpr ResourceId kWhiteBlock = 127;
constexpr ResourceId kGroundBlock = 128;
constexpr ResourceId kStoneBlock = 129;
constexpr ResourceId kOrangeBlock = 130;
constexpr ResourceId kHeroBack = 131;
constexpr ResourceId kHeroLeft = 132;
constexpr ResourceId kHeroRight = 133;
constexpr ResourceId kFire0 = 134; // 134..137
constexpr ResourceId kValidMarker = 138;
constexpr ResourceId kWater0 = 139; // 139..142
constexpr ResourceId kWaterIcon = 143;
constexpr ResourceId kFireIcon = 144;
constexpr ResourceId kStoneIcon = 145;
constexpr ResourceId kHealingBlock = 147;
constexpr ResourceId kPotion = 148;
constexpr ResourceId kKey = 149;
constexpr ResourceId kKeyIcon = 150;
constexpr ResourceId kInvalidMarker = 151;
constexpr ResourceId kDemon0 = 152; // frame i of kind k: 152 + 4k + i
constexpr ResourceId kExitBox = 164;
constexpr ResourceId kPickupSound = 165;
constexpr ResourceId kCastSound = 166;
constexpr ResourceId kAppIcon = 107; // window and desktop icon (PNG)
} // namespace Res

} // namespace Torv
